#pragma once

class Controller;
class ListModel;
class QQmlApplicationEngine;
class QQmlContext;
class QQuickItem;
class QQuickWindow;
class RemoteControl;

// The objects the scene reads, under the names its QML uses, and the scene
// itself: the program, the picture tool and the tests build the scene here,
// so that a new object for the scene is published in one place.
class SceneWiring
{
public:
    // Registers every C++ type the scene reads: the module Kolven.Model (the
    // row and document types, the settings' labels) and the module
    // Kolven.Scene (the list's loop, its columns' texts, its rows' pictures
    // and its pace clock). Every engine that loads a scene file needs them;
    // publish() and load() call it, and so may a test's own engine.
    static void registerTypes();
    // Publishes the objects in `context` under the scene's names. The
    // objects must outlive the context's use of them.
    static void publish(QQmlContext *context, ListModel &listModel, Controller &controller,
                        RemoteControl &remote);
    // Publishes the objects in the engine's root context and loads the
    // scene (main.qml). Returns its window, or nullptr when it did not load.
    static QQuickWindow *load(QQmlApplicationEngine &engine, ListModel &listModel,
                              Controller &controller, RemoteControl &remote);
    // The operator's panel of the scene load() returned; nullptr without one.
    static QQuickItem *operatorPanel(QQuickWindow *window);
};
