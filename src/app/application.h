#pragma once

// The program's composition root: creates the long-lived objects in order,
// wires them, runs the event loop and takes everything down in reverse order.
class Application
{
public:
    static int run(int &argc, char **argv);
};
