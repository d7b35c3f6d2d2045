#include "kit/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kit/host_file.h"
#include "kit/new_file.h"

namespace {

void WidenRow(const uint16_t* source, int32_t width, uint8_t* row)
{
    for (int32_t x = 0; x < width; ++x) {
        uint32_t color = Kit565ToColor(source[x]);   // 0x00BBGGRR
        row[3 * x + 0] = uint8_t(color);
        row[3 * x + 1] = uint8_t(color >> 8);
        row[3 * x + 2] = uint8_t(color >> 16);
    }
}

// Everything libpng may jump over lives here, as plain data.
struct PngWrite {
    std::vector<uint8_t>* out;
    png_structp png;
    png_infop info;
    uint8_t* row;
};

void Append(png_structp png, png_bytep data, size_t size)
{
    std::vector<uint8_t>* out = static_cast<PngWrite*>(png_get_io_ptr(png))->out;
    out->insert(out->end(), data, data + size);
}

void Flush(png_structp) {}

bool WriteRows(PngWrite* write, const KitSurface* surface)
{
    if (setjmp(png_jmpbuf(write->png)))
        return false;
    png_set_write_fn(write->png, write, Append, Flush);
    png_set_IHDR(write->png, write->info, png_uint_32(surface->width), png_uint_32(surface->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(write->png, write->info);
    for (int32_t y = 0; y < surface->height; ++y) {
        WidenRow(surface->pixels + size_t(y) * size_t(surface->pitch), surface->width, write->row);
        png_write_row(write->png, write->row);
    }
    png_write_end(write->png, write->info);
    return true;
}

std::string g_screenshotDirectory;

void Say(const std::string& text)
{
    fprintf(stderr, "korvane2: %s\n", text.c_str());
}

// The screenshot directory, opened without following its last component.
// -1 with a message when it cannot be.
int OpenScreenshotDirectory(std::string* problem)
{
    std::string directory = g_screenshotDirectory;
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    if (directory.empty())
        directory = ".";
    size_t slash = directory.rfind('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : directory.substr(0, slash);
    std::string last = slash == std::string::npos ? directory : directory.substr(slash + 1);
    if (!KitMakeDirectories(parent)) {
        *problem = "cannot make the directory '" + parent + "'";
        return -1;
    }
    int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        *problem = "cannot open the directory '" + parent + "': " + strerror(errno);
        return -1;
    }
    if (last != "." && last != "/" && mkdirat(parentFd, last.c_str(), 0777) != 0 && errno != EEXIST) {
        *problem = "cannot make the directory '" + directory + "': " + strerror(errno);
        close(parentFd);
        return -1;
    }
    int fd = openat(parentFd, last.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        *problem = "cannot write in '" + directory + "' (" +
                   (errno == ELOOP || errno == ENOTDIR ? std::string("not a directory of its own")
                                                      : std::string(strerror(errno))) + ")";
    close(parentFd);
    return fd;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

} // namespace

int SurfaceEncodePng(const KitSurface* surface, std::vector<uint8_t>* png)
{
    if (!surface || !surface->pixels || surface->width <= 0 || surface->height <= 0 || !png)
        return 4;
    png->clear();
    PngWrite write = {png, nullptr, nullptr, nullptr};
    write.row = static_cast<uint8_t*>(malloc(size_t(surface->width) * 3));
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (write.png)
        write.info = png_create_info_struct(write.png);
    int status = 2;
    if (write.row && write.png && write.info)
        status = WriteRows(&write, surface) ? 0 : 2;
    png_destroy_write_struct(&write.png, &write.info);
    free(write.row);
    if (status != 0)
        png->clear();
    return status;
}

int SurfaceSavePng(const KitSurface* surface, const char* path)
{
    if (!path || !*path)
        return 4;
    std::vector<uint8_t> png;
    int status = SurfaceEncodePng(surface, &png);
    if (status != 0)
        return status;
    FILE* file = fopen(path, "wb");
    if (!file)
        return 1;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    bool closed = fclose(file) == 0;
    if (written && closed)
        return 0;
    remove(path);
    return 1;
}

void KitSetScreenshotDirectory(const std::string& directory)
{
    g_screenshotDirectory = directory;
}

const std::string& KitGetScreenshotDirectory()
{
    return g_screenshotDirectory;
}

std::string KitSaveScreenshot(const KitSurface& picture)
{
    std::vector<uint8_t> png;
    if (SurfaceEncodePng(&picture, &png) != 0) {
        Say("no picture for the screenshot");
        return std::string();
    }
    std::string problem;
    int dirFd = OpenScreenshotDirectory(&problem);
    if (dirFd < 0) {
        Say("cannot write the screenshot: " + problem);
        return std::string();
    }
    time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char stamp[96];
    snprintf(stamp, sizeof stamp, "korvane2-%04d%02d%02d-%02d%02d%02d-", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string written;
    int error = 0;
    for (int n = 1; n <= 999 && written.empty(); ++n) {
        char number[16];
        snprintf(number, sizeof number, "%03d", n);
        std::string name = std::string(stamp) + number + ".png";
        // Put in place through its own name, which must be free then and still
        // be free when the whole picture is there.
        KitNewFile file;
        if (!file.Create(dirFd, name, name, 0666)) {
            error = errno;
            if (error == EEXIST)
                continue;
            break;
        }
        if (!WriteAll(file.Fd(), png)) {
            error = errno;
            break;
        }
        if (file.Commit())
            written = name;
        else if ((error = errno) != EEXIST)
            break;
    }
    close(dirFd);
    std::string directory = g_screenshotDirectory;
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    if (written.empty()) {
        Say("cannot write the screenshot in '" + (directory.empty() ? std::string(".") : directory) +
            "': " + (error ? strerror(error) : "no free name left for this second"));
        return std::string();
    }
    std::string path = directory + written;
    Say("screenshot written to " + path);
    return path;
}
