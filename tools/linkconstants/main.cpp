// Writes the results link's constants that the hall rigs (bench/) need, as
// JSON, so that the Python scripts read them from the build instead of
// stating them a second time: the discovery ports, in the order the display
// tries them, and the size past which a document is dropped.
//   kolven-link-constants OUTPUT.json

#include "link/announcement.h"
#include "link/documentframer.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolven-link-constants OUTPUT.json\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "{\"discoveryPorts\": [%u, %u], \"documentLimit\": %lld}\n",
                 unsigned(Announcement::kPort), unsigned(Announcement::kFallbackPort),
                 static_cast<long long>(DocumentFramer::kDefaultLimit));
    return std::fclose(out) == 0 ? 0 : 1;
}
