#pragma once
// Generated pictures made on a worker thread before a screen needs them. A screen that knows what the next one will
// draw (the city knows the night's map) starts them while it is shown, so that the next screen's first frame only
// hands them to the GPU instead of computing them. The caches of generated pictures (Art, MapArt) take a picture
// made ahead in place of making it themselves, and wait for one still being made; a picture nobody started is made
// in place as before. Called from the main thread; make runs on its own thread and must touch no shared state.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/render/image.h"

class PicturesAhead {
public:
    // Starts making the picture of key unless it is being made or made and not yet taken. Without a thread to run
    // it on, nothing happens: the cache makes it when it is first asked for.
    static void start(const std::string& key, std::function<Image()> make);
    // The picture made ahead for key, waited for while it is still being made, or none (none started, or its making
    // failed); a picture is taken once.
    static std::optional<Image> take(const std::string& key);
    // Pictures being made or waiting to be taken.
    static size_t waiting();
};
