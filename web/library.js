// Linked with --js-library: the drawing surface's pixels per CSS pixel are the page's choice
// (Module.twinlinkPixelRatio, web/pre.js) rather than the screen's own devicePixelRatio, so a
// phone's 3x screen need not make every frame a picture of nine pixels per CSS pixel.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module.twinlinkPixelRatio) return Module.twinlinkPixelRatio();
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});
