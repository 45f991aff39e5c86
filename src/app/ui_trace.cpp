/*
 * Counts drawn frames in a render hook and paces the rest by that count: the check for ending the
 * game at an awaited scene, the reading of commands and the looks at the screen. A look builds a
 * JSON record from the tree, the battle's tower slots and the window, and appends it once the
 * screen holds still and differs from the last one written this way. Commands share the output
 * file and the record builder but skip the settling.
 */
#include "app/ui_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "battle/battle.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "services/transition.h"
#include "towers/tower.h"

namespace {

// A scene counts as shown once it has drawn this many frames; looks at the screen come this many frames apart.
constexpr int SETTLE_FRAMES = 3;
constexpr uint64_t LOOK_EVERY = 6;
constexpr uint64_t COMMANDS_EVERY = 10;

Json rect_json(const Rect2& r) {
    return Json::array(
        {std::lround(r.position.x), std::lround(r.position.y), std::lround(r.size.x), std::lround(r.size.y)});
}

// The axis-aligned bounds of a stage rectangle once mapped.
Rect2 mapped(const Transform2D& xf, const Rect2& r) {
    // All four corners are mapped, since under a rotation two opposite ones do not span the
    // bounds: a square turned by 45 degrees would come out as a line.
    Vec2 c[4] = {xf.xform(r.position), xf.xform({r.end().x, r.position.y}), xf.xform(r.end()),
                 xf.xform({r.position.x, r.end().y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

// Joins the texts below node, depth first: labels "Buy" and "50" give "Buy | 50". A hidden label
// loses its own text only; its children are still walked.
void label_texts(const Node* node, std::string& out) {
    for (size_t i = 0; i < node->child_count(); ++i) {
        const Node* child = node->child(i);
        if (auto* label = dynamic_cast<const Label*>(child); label && label->visible && !label->text.empty()) {
            if (!out.empty())
                out += " | ";
            out += label->text;
        }
        label_texts(child, out);
    }
}

bool is_inside(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

bool is_idle() {
    const Transition* t = Transition::get();
    return !t || t->phase() == Transition::Phase::IDLE;
}

// The scene is on screen for the player: no change is covering it (a fade back in shows it already).
bool is_revealed() {
    const Transition* t = Transition::get();
    return !t || t->phase() == Transition::Phase::IDLE || t->phase() == Transition::Phase::FADE_IN;
}

} // namespace

// An empty variable counts as unset. A trace file that fails to open is logged, and then only an
// exit request installs the hook.
UiTrace::UiTrace(Tree& tree, MainLoop& loop) : _tree(tree), _loop(loop) {
    if (const char* path = std::getenv("KORVELIN_UI_TRACE"); path && *path) {
        _trace_path = path;
        _trace.open(_trace_path, std::ios::app);
        if (!_trace)
            Log::error("KORVELIN_UI_TRACE: cannot open " + _trace_path);
    }
    if (const char* scene = std::getenv("KORVELIN_EXIT_AFTER_FIRST_FRAME"); scene && *scene)
        _exit_scene = scene;
    if (_trace.is_open() || !_exit_scene.empty())
        _hook = _tree.add_render_hook([this] { _frame(); });
}

// The hook captures this object, so it must be removed before the object goes; the tree has to be
// alive still.
UiTrace::~UiTrace() {
    if (_hook)
        _tree.remove_hook(_hook);
}

std::string UiTrace::scene_of(const Tree& tree) {
    if (!tree.scene_key().empty())
        return tree.scene_key();
    return tree.root() ? tree.root()->name : std::string();
}

Json UiTrace::controls(const Tree& tree, const Transform2D& to_window) {
    Json list = Json::array();
    const Gui* gui = Gui::of(&tree);
    tree.walk([&](Node* node) {
        auto* control = dynamic_cast<Control*>(node);
        if (!control || !control->is_visible_in_tree())
            return;
        auto* button = dynamic_cast<Button*>(control);
        // Controls that act as buttons without being one (the hero's portrait) carry the name.
        if (!button && !(control->name.size() > 6 && control->name.ends_with("Button")))
            return;
        Rect2 stage = control->global_rect();
        if (stage.size.x <= 0 || stage.size.y <= 0)
            return;
        std::string text = button ? button->text : std::string();
        if (text.empty())
            label_texts(control, text);
        // The topmost control may be a child of this one, such as a label on a button, so being
        // inside it counts as a hit. Without a Gui, hit is false.
        const Control* top = gui ? gui->control_at(stage.center()) : nullptr;
        list.push_back({{"text", text},
                        {"name", control->name},
                        {"rect", rect_json(mapped(to_window, stage))},
                        {"disabled", button && button->disabled},
                        {"hit", top && is_inside(top, control)}});
    });
    return list;
}

Json UiTrace::slots(const Node* root, const Transform2D& to_window) {
    Json list = Json::array();
    auto* battle = dynamic_cast<const Battle*>(root);
    if (!battle || !battle->map)
        return list;
    // Slot positions are in the battle's own coordinates: its transform applies first, then the
    // mapping to the window.
    Transform2D xf = to_window * battle->global_transform();
    const Vec2 half(MapData::SLOT_SIZE / 2, MapData::SLOT_SIZE / 2);
    for (size_t i = 0; i < battle->map->slots.size(); ++i) {
        const Tower* tower = battle->tower_at(static_cast<int>(i));
        Rect2 square(battle->map->slots[i] - half, half * 2);
        list.push_back({{"slot", i},
                        {"rect", rect_json(mapped(xf, square))},
                        {"tower", tower && tower->data ? tower->data->id : std::string()},
                        {"look", tower ? tower->look() : std::string()}});
    }
    return list;
}

Json UiTrace::_record() const {
    Transform2D to_window = Display::screen_transform();
    Json record = Json::object();
    record["frame"] = _frames;
    record["scene"] = scene_of(_tree);
    const Window* window = Window::main();
    Vec2 size = window ? window->size() : Vec2(), origin = window ? window->position() : Vec2();
    record["window"] = Json::array({std::lround(size.x), std::lround(size.y)});
    record["origin"] = Json::array({std::lround(origin.x), std::lround(origin.y)});
    record["controls"] = controls(_tree, to_window);
    record["slots"] = slots(_tree.root(), to_window);
    return record;
}

void UiTrace::_write(Json record) {
    if (!_trace.is_open())
        return;
    // One record a line, flushed at once so that a reader of the file sees it while the game still
    // runs.
    _trace << record.dump() << '\n';
    _trace.flush();
}

void UiTrace::_frame() {
    ++_frames;
    if (_tree.root() != _root) {
        _root = _tree.root();
        _root_frames = 0;
    }
    ++_root_frames;

    // Stands ahead of the trace check because the exit request works without a trace file.
    // _exiting keeps later frames from printing the line again.
    if (!_exit_scene.empty() && !_exiting && _root && is_revealed() &&
        (_exit_scene == "*" || _exit_scene == scene_of(_tree))) {
        _exiting = true;
        if (GlDevice* device = GlDevice::current())
            device->finish();
        std::printf("first-frame %s\n", scene_of(_tree).c_str());
        std::fflush(stdout);
        _loop.quit();
    }

    if (!_trace.is_open())
        return;
    // Commands come before the idle and settle checks, so a shot or a trace also works in the
    // middle of a scene change.
    if (_frames % COMMANDS_EVERY == 0)
        _run_commands();
    // A root first seen on frame 100 has a count of 3 on frame 102, a multiple of 6: that is its
    // first look, and the one on frame 108 can confirm it.
    if (_frames % LOOK_EVERY != 0 || !is_idle() || _root_frames < SETTLE_FRAMES)
        return;
    // Written once two looks in a row agree, so a popup still growing or a list still sliding in is not recorded.
    Json record = _record();
    // The frame number differs at each look and would keep two looks from ever agreeing.
    Json what = record;
    what.erase("frame");
    std::string text = what.dump();
    // Looks that find A, A, B, A, A write A once: B did not hold for two looks, and the A after it
    // is still the last one written.
    if (text == _seen && text != _written) {
        _write(std::move(record));
        _written = text;
    }
    _seen = std::move(text);
}

void UiTrace::_run_commands() {
    const std::string path = _trace_path + ".cmd";
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    std::string text;
    if (auto read = Files::read_file(path))
        text = *read;
    // Deleted before the lines run, so the next check does not run them again and a file written
    // in the meantime is left for it.
    std::filesystem::remove(path, error);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("shot ")) {
            std::string out = line.substr(5);
            const Window* window = Window::main();
            GlDevice* device = GlDevice::current();
            Image image;
            if (window && device)
                image = device->read_pixels(0, 0, static_cast<int>(window->drawable_size().x),
                                            static_cast<int>(window->drawable_size().y));
            // The window is opaque whatever the framebuffer's alpha holds.
            for (int i = 3; i < image.width() * image.height() * 4; i += 4)
                image.data()[i] = 255;
            std::string failed = image.empty() ? std::string("no frame to read") : image.save_png(out);
            // A failed shot gets a record too, with an error field, so whoever waits for the shot
            // has an answer.
            Json record = {{"frame", _frames}, {"shot", out}};
            if (!failed.empty()) {
                Log::error("KORVELIN_UI_TRACE: shot " + out + ": " + failed);
                record["error"] = failed;
            }
            _write(std::move(record));
        } else if (line == "trace") {
            // Leaves _seen and _written alone, so the next settled look may write the same screen
            // again.
            _write(_record());
        } else if (line == "quit") {
            _loop.quit();
        }
    }
}
