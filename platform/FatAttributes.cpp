/*
 * Reads and replaces the FAT attribute bits of one file through two ioctl calls. Both public
 * functions hand a small lambda to OnReadOnlyFile, which opens the file, runs the lambda and
 * closes the descriptor; a failure comes back as the return value.
 */
#include "platform/FatAttributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace karvelon::platform {

namespace {

// Runs ask on a read-only descriptor of the file and closes it; failure when it can't be opened.
template <class Result, class Ask>
Result OnReadOnlyFile(const std::filesystem::path& file, Result failure, Ask ask) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOFOLLOW makes a symbolic
    // link as last component fail.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return failure;
    const Result result = ask(fd);
    ::close(fd);
    return result;
}

}  // namespace

std::optional<std::uint32_t> GetFatAttributes(const std::filesystem::path& file) {
    return OnReadOnlyFile(file, std::optional<std::uint32_t>(), [](int fd) {
        __u32 attributes = 0;
        return ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0
                   ? std::optional<std::uint32_t>(attributes)
                   : std::nullopt;
    });
}

bool SetFatAttributes(const std::filesystem::path& file, std::uint32_t attributes) {
    return OnReadOnlyFile(file, false, [attributes](int fd) {
        __u32 value = attributes;
        return ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &value) == 0;
    });
}

}  // namespace karvelon::platform
