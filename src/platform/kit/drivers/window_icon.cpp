#include "kit/drivers/window_icon.h"

#include <png.h>
#include <sys/stat.h>

#include "kit/app.h"
#include "kit/host_file.h"
#include "kit/path.h"
#include "kit/refusal.h"

bool KitDecodeIcon(const void* png, size_t size, KitIcon* icon)
{
    *icon = KitIcon();
    if (!png || size == 0)
        return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png, size))
        return false;
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(KIT_ICON_MAX_SIDE) ||
        image.height > uint32_t(KIT_ICON_MAX_SIDE)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    icon->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, icon->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        *icon = KitIcon();
        return false;
    }
    icon->width = int32_t(image.width);
    icon->height = int32_t(image.height);
    return true;
}

bool KitChooseIcon(const KitLaunchConfig& launch, KitIcon* icon)
{
    std::string path = KitHostPath((launch.appDirectory + "icon.png").c_str());
    struct stat info;
    if (!launch.appDirectory.empty() && lstat(path.c_str(), &info) == 0) {
        // A link is not followed: it may lead out of the game's directory.
        std::string bytes;
        if (!S_ISREG(info.st_mode))
            KitRefuseFile("icon.png", "not a regular file");
        else if (!KitReadSmallFile(path, KIT_ICON_MAX_BYTES, &bytes))
            KitRefuseFile("icon.png", "larger than 1 MiB or unreadable");
        else if (!KitDecodeIcon(bytes.data(), bytes.size(), icon))
            KitRefuseFile("icon.png", "not a PNG picture of at most 512 x 512 pixels");
        else {
            icon->fromData = true;
            return true;
        }
    }
    return KitDecodeIcon(launch.iconPng, launch.iconPngSize, icon);
}
