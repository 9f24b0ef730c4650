#include "platform/FatAttributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace karvelon::platform {

namespace {

// A read-only descriptor of the file, closed on every path out.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::uint32_t> GetFatAttributes(const std::filesystem::path& file) {
    const ReadOnlyFile fd(file);
    if (fd.Get() < 0)
        return std::nullopt;
    __u32 attributes = 0;
    if (::ioctl(fd.Get(), FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0)
        return std::nullopt;
    return attributes;
}

bool SetFatAttributes(const std::filesystem::path& file, std::uint32_t attributes) {
    const ReadOnlyFile fd(file);
    if (fd.Get() < 0)
        return false;
    __u32 value = attributes;
    return ::ioctl(fd.Get(), FAT_IOCTL_SET_ATTRIBUTES, &value) == 0;
}

}  // namespace karvelon::platform
