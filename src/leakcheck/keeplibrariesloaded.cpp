// Built into every program of a build with the address sanitizer, and only
// there: no library is ever unloaded.
//
// Qt unloads its plugins, and Mesa its driver and LLVM with it, as the program
// ends, before the leak check runs. What those libraries still held through
// their own globals then looks leaked, and the check cannot even name the
// library it came from. Kept loaded, their globals stay roots, as for any
// library linked at start; a block that nothing points to, ours included, is
// still reported.
extern "C" int dlclose(void *handle);

extern "C" int dlclose(void * /*handle*/)
{
    return 0;
}
