#include "art/pictures_ahead.h"

#include <exception>
#include <future>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct Ahead {
    std::mutex mutex;
    std::unordered_map<std::string, std::future<Image>> pictures;
};

Ahead& ahead() {
    // Never destroyed: a picture still being made when the program ends finishes into it unseen.
    static Ahead* a = new Ahead;
    return *a;
}

} // namespace

void PicturesAhead::start(const std::string& key, std::function<Image()> make) {
    if (!make)
        return;
    Ahead& a = ahead();
    std::lock_guard lock(a.mutex);
    if (a.pictures.count(key))
        return;
    try {
        a.pictures.emplace(key, std::async(std::launch::async, std::move(make)));
    } catch (const std::exception&) {
        // No thread to be had: made in place when first asked for.
    }
}

std::optional<Image> PicturesAhead::take(const std::string& key) {
    std::future<Image> picture;
    {
        Ahead& a = ahead();
        std::lock_guard lock(a.mutex);
        auto it = a.pictures.find(key);
        if (it == a.pictures.end())
            return std::nullopt;
        picture = std::move(it->second);
        a.pictures.erase(it);
    }
    try {
        return picture.get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

size_t PicturesAhead::waiting() {
    Ahead& a = ahead();
    std::lock_guard lock(a.mutex);
    return a.pictures.size();
}
