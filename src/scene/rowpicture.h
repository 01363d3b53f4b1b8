#pragma once

#include <QPointer>
#include <QQuickItem>

class QSGTextureProvider;

// Shows the texture of a texture provider (a ShaderEffectSource) as it is:
// upright, pixel for pixel, at the item's position.
//
// The software backend draws the texture of a layer or a ShaderEffectSource
// turned over unless it is rendered turned over, and text rendered turned
// over is drawn as paths, not as the glyphs drawn on screen. Rendered
// without mirroring, the texture holds the very pixels the row shows; this
// item draws them so, with a plain copy, where turning the texture over again
// at every frame would take a scaling blend of every pixel.
//
// In the scene it is RowPicture of the module Kolven.Scene.
class RowPicture : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit RowPicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const;
    void setSource(QQuickItem *source);

signals:
    void sourceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void followProvider(QSGTextureProvider *provider);

    QPointer<QQuickItem> m_source;
    QPointer<QSGTextureProvider> m_provider; // used on the render thread only
};
