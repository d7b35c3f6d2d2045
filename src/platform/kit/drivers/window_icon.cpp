/*
 * Picks the window's icon and turns it into RGBA bytes. KitChooseIcon tries icon.png in the data
 * directory first and hands its bytes to KitDecodeIcon; when that file cannot be opened, read or
 * decoded, the PNG in the launch configuration goes through the same decoder. The result lands in
 * the caller's KitIcon, which KitDecodeIcon clears before anything else, so a failed first attempt
 * leaves nothing behind for the second.
 */
#include "kit/drivers/window_icon.h"

#include <png.h>

#include "kit/app.h"
#include "kit/file.h"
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
    // The header alone gives the size, so an oversized picture is turned away before its pixels
    // get memory: at the limit, 512 x 512 x 4 bytes make 1 MiB.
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
    if (!launch.appDirectory.empty()) {
        // Nothing below the data directory is followed: a link named icon.png
        // may lead out of the game's directory (FileOpenIn tells it once).
        KitFile file;
        if (FileOpenIn(&file, launch.appDirectory.c_str(), "icon.png", KIT_FILE_READ) == 0) {
            void* bytes = nullptr;
            uint32_t size = 0;
            int status = FileReadAll(&file, uint32_t(KIT_ICON_MAX_BYTES), &bytes, &size);
            FileClose(&file);
            bool decoded = status == 0 && KitDecodeIcon(bytes, size, icon);
            MemFree(bytes);
            if (decoded) {
                // Set only after decoding, since KitDecodeIcon resets the whole icon.
                icon->fromData = true;
                return true;
            }
            KitRefuseFile("icon.png", status == 2   ? "larger than 1 MiB"
                                      : status != 0 ? "cannot be read"
                                                    : "not a PNG picture of at most 512 x 512 pixels");
        }
    }
    return KitDecodeIcon(launch.iconPng, launch.iconPngSize, icon);
}
