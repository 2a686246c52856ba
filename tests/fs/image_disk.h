#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fs/block_device.h"

// A disk-image file as a block device of its own, beside the card: a sparse temporary
// file of `sectors` sectors, removed with the object.
class ImageDisk final : public veskfs::BlockDevice {
public:
    explicit ImageDisk(uint32_t sectors) : count_(sectors) {
        char path[] = "/tmp/vesk-image-disk-XXXXXX";
        fd_ = mkstemp(path);
        path_ = path;
        if (fd_ >= 0 && ftruncate(fd_, off_t{sectors} * 512) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ImageDisk() {
        if (fd_ >= 0) close(fd_);
        unlink(path_.c_str());
    }
    ImageDisk(const ImageDisk&) = delete;
    ImageDisk& operator=(const ImageDisk&) = delete;

    bool start() override { return fd_ >= 0; }
    bool ready() override { return fd_ >= 0; }
    uint32_t sector_count() override { return count_; }
    bool read(uint32_t sector, uint8_t out[512]) override {
        return pread(fd_, out, 512, off_t{sector} * 512) == 512;
    }
    bool write(uint32_t sector, const uint8_t data[512]) override {
        return pwrite(fd_, data, 512, off_t{sector} * 512) == 512;
    }

private:
    int fd_ = -1;
    std::string path_;
    uint32_t count_;
};
