// Descriptors 0 to 2 are open in every GPU program: one that the parent
// closed is opened on /dev/null, so that no file the program opens (the
// results file above all) takes its place and receives the console output.
//
// The check sits in the executable's pre-initialisation array, which runs
// before the constructors of every shared library and before every static
// initialiser of the program's own units.
#include <fcntl.h>
#include <unistd.h>

namespace velmosa {

namespace {

void openStandardDescriptors(int, char**, char**) {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            // The lowest free descriptor is the closed one, since the lower
            // ones are open by now.
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened != -1 && opened != fd) {
                close(opened);
            }
        }
    }
}

}  // namespace

__attribute__((section(".preinit_array"), used)) void (*sOpenStandardDescriptors)(int, char**,
                                                                                char**) =
    &openStandardDescriptors;

}  // namespace velmosa
