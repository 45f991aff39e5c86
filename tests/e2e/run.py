#!/usr/bin/env python3
"""The game end to end in a real window: started under Xvfb on a fresh data folder and driven by real X input
(xdotool clicks at the positions the game's UI trace reports), step by step, each step checked by what the game
writes (its UI trace, its run save, its log) and the whole walk by a screenshot of the window at the end.

    tests/e2e/run.py --game build/dev/korvelin [--keep DIR]

Exit status 0 when every step passed, 1 on a failure, 77 (skipped) when Xvfb or xdotool is missing, unless
KV_REQUIRE_GL=1 asks for a failure then. Extending the walk means adding rows to STEPS below.
"""

import argparse
import datetime
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
SCENE_BATTLE = "scenes/battle/battle"
SCENE_CITY = "scenes/city/city"
SCENE_MENU = "scenes/menu/main_menu"
SCENE_CAMPAIGNS = "scenes/menu/campaign_select"
SCENE_HEROES = "scenes/menu/heroes"
SCENE_SANCTUM = "scenes/menu/sanctum"
SCENE_COLLECTION = "scenes/menu/collection"
SCENE_CHALLENGES = "scenes/menu/challenges"

SCENE_PASS = "scenes/menu/battle_pass"
SCENE_SHOP = "scenes/menu/shop"
SCENE_PROFILE = "scenes/menu/profile"
# The name the walk gives the commander, typed on the keyboard as a player would.
NEW_NAME = "Rowan Vale"
SCENE_EVENTS = "scenes/menu/events"
# The battle pass's first season begins on this day number and lasts this many days.
PASS_EPOCH = 20731
PASS_SEASON_DAYS = 42
# The probed profile's pass points: one tier and a half, so the first tier's reward waits to be claimed.
PASS_XP = 1500

# The profile the walk starts on: medals to spend, charms enough for a look set in the shop, and one kill, which
# unlocks the first achievement; the pass points are added by probe_profile.
SEED_PROFILE = {"medals": 200, "charms": 1500, "stats": {"kills": 1}}
# The look set the walk buys in the shop, its price in charms, and the look its first tower is then drawn in.
SHOP_LOOK = "obsidian"
SHOP_PRICE = 1450

# Seconds. The dev build runs with sanitizers and Mesa's software renderer, so a night takes minutes.
STEP_TIMEOUT = 90
NIGHT_TIMEOUT = 600


class Failure(Exception):
    pass


# ---- what a step looks for ------------------------------------------------------------------------------------
# Each condition is called with the game and returns what it found (truthy) or None; `what` names it in messages.


class Scene:
    def __init__(self, key):
        self.key = key
        self.what = "scene %s" % key

    def __call__(self, game):
        return game.screen if game.screen and game.screen.get("scene") == self.key else None


class Control:
    """A control on the settled screen that a click reaches: by text (whole or start), node name, enabled state."""

    def __init__(self, text=None, prefix=None, name=None, enabled=None):
        self.text, self.prefix, self.name, self.enabled = text, prefix, name, enabled
        parts = [p for p in (text and repr(text), prefix and "%r…" % prefix, name) if p]
        if enabled is not None:
            parts.append("enabled" if enabled else "disabled")
        self.what = "control " + " ".join(parts)

    def __call__(self, game):
        for c in (game.screen or {}).get("controls", []):
            if not c.get("hit"):
                continue
            if self.text is not None and c.get("text") != self.text:
                continue
            if self.prefix is not None and not c.get("text", "").startswith(self.prefix):
                continue
            if self.name is not None and c.get("name") != self.name:
                continue
            if self.enabled is not None and c.get("disabled") == self.enabled:
                continue
            return c
        return None


class Slot:
    """A tower slot of the battle: the first empty one (or slot `index` when empty), or, with built=True, one that
    holds a tower (or slot `index` when it does), drawn in the look `look` when one is given."""

    def __init__(self, built=False, index=None, look=None):
        self.built, self.index, self.look = built, index, look
        self.what = ("a slot with a tower" if built else "an empty slot") + ("" if index is None else " %d" % index)
        if look:
            self.what += " in the look %s" % look

    def __call__(self, game):
        for s in (game.screen or {}).get("slots", []):
            if bool(s.get("tower")) == self.built and self.index in (None, s.get("slot")):
                if self.look is None or s.get("look") == self.look:
                    return s
        return None


class RunSave:
    """The run save in the data folder, written after the step began (and passing check, when one is given)."""

    def __init__(self, check=None, what="a run save written"):
        self.check, self.what = check, what

    def __call__(self, game):
        for path in glob.glob(os.path.join(game.data, "korvelin", "save_*.json")):
            if os.path.getmtime(path) < game.step_started - 1:
                continue
            with open(path, encoding="utf-8") as f:
                try:
                    save = json.load(f)
                except ValueError:
                    continue
            if isinstance(save, dict) and (self.check is None or self.check(save)):
                return save
        return None


class ProfileFile:
    """The profile in the data folder, passing check."""

    def __init__(self, check, what):
        self.check, self.what = check, what

    def __call__(self, game):
        path = os.path.join(game.data, "korvelin", "profile.json")
        try:
            with open(path, encoding="utf-8") as f:
                profile = json.load(f)
        except (OSError, ValueError):
            return None
        return profile if isinstance(profile, dict) and self.check(profile) else None


def pass_claimed(tier):
    return lambda profile: tier in ((profile.get("pass") or {}).get("claimed") or [])


def bought_once(look, price):
    """The look set owned, one purchase counted, and its price taken once from the charms held and earned."""
    def check(profile):
        stats = profile.get("stats") or {}
        held = SEED_PROFILE["charms"] + stats.get("charms_earned", 0) - price
        return look in profile.get("skins", []) and stats.get("shop_buys") == 1 and profile.get("charms") == held
    return check


def checkin_today():
    """The day of the month of the check-in day, which turns at midnight of UTC+7 wherever the machine is."""
    return (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=7)).day


def checked_in_today(profile):
    return checkin_today() in ((profile.get("checkin") or {}).get("days") or [])


def spun_once(profile):
    return (profile.get("wheel") or {}).get("total") == 1


class Today:
    """Today's cell of the check-in calendar, named after its day when the step runs."""

    what = "today's check-in cell"

    def __call__(self, game):
        return Control(name="Day%d" % checkin_today())(game)


def probe_profile(data):
    """The seed profile with this season's pass points, as quests would have given them."""
    day = (datetime.date.today() - datetime.date(1970, 1, 1)).days
    season = max(0, (day - PASS_EPOCH) // PASS_SEASON_DAYS)
    folder = os.path.join(data, "korvelin")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "profile.json"), "w", encoding="utf-8") as f:
        json.dump(dict(SEED_PROFILE, **{"pass": {"season": season, "xp": PASS_XP, "claimed": [], "claimed_p": [],
                                                  "premium": False}}), f)


def night_over(save):
    """The run save holds the night's outcome: the run moved on to the next night, or counts a lost one."""
    stats = save.get("stats") or {}
    return save.get("night", 1) >= 2 or stats.get("nights_lost", 0) >= 1


class Point:
    """A spot of the window by fractions of its size, for a tap that no control takes (closing a popup)."""

    def __init__(self, fx, fy):
        self.fx, self.fy = fx, fy
        self.what = "the point (%.2f, %.2f) of the window" % (fx, fy)

    def __call__(self, game):
        w, h = (game.screen or {}).get("window", [0, 0])
        if not w or not h:
            return None
        return {"rect": [int(w * self.fx), int(h * self.fy), 1, 1]}


class Wheel:
    """The middle of the window, to turn the mouse wheel over `clicks` notches down (a finger's scroll)."""

    def __init__(self, clicks=10):
        self.clicks = clicks
        self.what = "the window to scroll"

    def __call__(self, game):
        if not game.screen or "window" not in game.screen:
            return None
        w, h = game.screen["window"]
        return {"rect": [0, 0, w, h], "wheel": self.clicks}


class LogLine:
    def __init__(self, text):
        self.text = text
        self.what = "log line %r" % text

    def __call__(self, game):
        return self.text in game.log() or None


class Step:
    """On scene `scene`, press `press` (a Control or Slot), then wait until every condition of `then` holds.
    While waiting, `meanwhile` (condition → press) pairs are pressed whenever they show (the next wave, a revive
    offer). An optional step whose control never shows is passed over."""

    def __init__(self, title, scene, press=None, then=(), meanwhile=(), timeout=STEP_TIMEOUT, optional=False,
                 typed=None):
        self.title, self.scene, self.press, self.then = title, scene, press, list(then)
        self.meanwhile, self.timeout, self.optional = list(meanwhile), timeout, optional
        # Text typed on the keyboard after the press (into the field that has the focus).
        self.typed = typed


# The walk: from launch through the heroes, the sanctum, the collection, the battle pass (a reward claimed), the
# shop (a look set bought and worn, which the first tower built later wears), the profile (the commander
# renamed by typing) and the events (today's check-in and the free spin of the fortune wheel);
# the settings' language switch to
# English and back; the daily challenge started from the challenges page into its first night and back to the
# menu; then through campaign select into a fresh blood_moon run, its first night and back to the city.
STEPS = [
    Step("the start-up screen gives way to the main menu", SCENE_MENU, then=[Control(text="Chọn chiến dịch")]),
    Step("open the heroes", SCENE_MENU, press=Control(name="Feature_heroes"),
         then=[Scene(SCENE_HEROES), Control(name="Upgrade_storm", enabled=True)]),
    Step("raise storm to level 2", SCENE_HEROES, press=Control(name="Upgrade_storm", enabled=True),
         then=[ProfileFile(lambda p: p.get("heroes", {}).get("storm") == 2 and p.get("medals") == 179,
                           "a profile with storm at level 2 for 21 medals")]),
    Step("back to the main menu", SCENE_HEROES, press=Control(name="Back"), then=[Scene(SCENE_MENU)]),
    Step("open the sanctum", SCENE_MENU, press=Control(name="Feature_sanctum"),
         then=[Scene(SCENE_SANCTUM), Control(name="Upgrade_start_gold", enabled=True)]),
    Step("buy a level of starting gold", SCENE_SANCTUM, press=Control(name="Upgrade_start_gold", enabled=True),
         then=[ProfileFile(lambda p: p.get("upgrades", {}).get("start_gold") == 1, "a profile with the upgrade")]),
    Step("back to the main menu", SCENE_SANCTUM, press=Control(name="Back"), then=[Scene(SCENE_MENU)]),
    Step("open the collection", SCENE_MENU, press=Control(name="Feature_collection"),
         then=[Scene(SCENE_COLLECTION), Control(name="Tab1")]),
    Step("to the achievements", SCENE_COLLECTION, press=Control(name="Tab1"),
         then=[Control(name="ClaimAll", enabled=True)]),
    Step("claim every achievement", SCENE_COLLECTION, press=Control(name="ClaimAll", enabled=True),
         then=[ProfileFile(lambda p: "first_blood" in p.get("ach_claimed", []), "a profile with the claim")]),
    Step("close the reward", SCENE_COLLECTION, press=Point(0.5, 0.06),
         then=[Control(name="ClaimAll", enabled=False)]),
    Step("back to the main menu", SCENE_COLLECTION, press=Control(name="Back"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch")]),
    Step("open the journey", SCENE_MENU, press=Control(name="Pass"),
         then=[Scene(SCENE_PASS), Control(name="FreeCell1")]),
    Step("claim the first tier's reward", SCENE_PASS, press=Control(name="FreeCell1"),
         then=[Control(text="Đóng"), ProfileFile(pass_claimed(1), "a profile with the first tier claimed")]),
    Step("close the reward popup", SCENE_PASS, press=Control(text="Đóng"), then=[Control(text="← Menu chính")]),
    Step("back to the main menu", SCENE_PASS, press=Control(text="← Menu chính"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch")]),
    Step("open the shop", SCENE_MENU, press=Control(name="Shop"), then=[Scene(SCENE_SHOP), Control(name="Tab1")]),
    Step("to the decor", SCENE_SHOP, press=Control(name="Tab1"),
         then=[Control(name="Buy_skin_" + SHOP_LOOK, enabled=True)]),
    Step("buy a look set", SCENE_SHOP, press=Control(name="Buy_skin_" + SHOP_LOOK),
         then=[Control(name="ConfirmBuy")]),
    Step("confirm the purchase", SCENE_SHOP, press=Control(name="ConfirmBuy"),
         then=[ProfileFile(bought_once(SHOP_LOOK, SHOP_PRICE), "a profile owning the set, its price spent once"),
               Control(name="Equip_skin_" + SHOP_LOOK, text="Trang bị")]),
    Step("wear the look set", SCENE_SHOP, press=Control(name="Equip_skin_" + SHOP_LOOK),
         then=[ProfileFile(lambda p: p.get("skin") == SHOP_LOOK, "a profile wearing the set"),
               Control(name="Equip_skin_" + SHOP_LOOK, text="✓ Đang dùng")]),
    Step("back to the main menu", SCENE_SHOP, press=Control(name="Back"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch")]),
    Step("open the profile", SCENE_MENU, press=Control(name="Profile"),
         then=[Scene(SCENE_PROFILE), Control(name="Rename")]),
    Step("open the rename popup", SCENE_PROFILE, press=Control(name="Rename"),
         then=[Control(name="RenameAction", text="Đổi tên miễn phí")]),
    Step("type the new name", SCENE_PROFILE, typed=NEW_NAME, then=[Control(name="RenameAction")]),
    Step("rename the commander", SCENE_PROFILE, press=Control(name="RenameAction"),
         then=[ProfileFile(lambda p: p.get("name") == NEW_NAME, "a profile with the new name"),
               Control(name="Rename")]),
    Step("back to the main menu with the new name", SCENE_PROFILE, press=Control(name="Back"),
         then=[Scene(SCENE_MENU), Control(name="Profile", prefix=NEW_NAME)]),
    Step("open the events", SCENE_MENU, press=Control(name="Events"),
         then=[Scene(SCENE_EVENTS), Today()]),
    Step("check in today", SCENE_EVENTS, press=Today(),
         then=[Control(text="Đóng"), ProfileFile(checked_in_today, "a profile checked in today")]),
    Step("close the check-in's reward", SCENE_EVENTS, press=Control(text="Đóng"), then=[Control(name="Tab1")]),
    Step("to the fortune wheel", SCENE_EVENTS, press=Control(name="Tab1"),
         then=[Control(name="Spin1", text="Quay miễn phí")]),
    Step("spin the wheel once", SCENE_EVENTS, press=Control(name="Spin1", text="Quay miễn phí"),
         then=[ProfileFile(spun_once, "a profile with one spin"), Control(text="Đóng")]),
    Step("close the wheel's reward", SCENE_EVENTS, press=Control(text="Đóng"),
         then=[Control(name="Spin1", text="Quay x1")]),
    Step("back to the main menu", SCENE_EVENTS, press=Control(text="← Menu chính"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch")]),
    Step("open the settings", SCENE_MENU, press=Control(name="Settings"),
         then=[Control(text="Ngôn ngữ: Tiếng Việt")]),
    Step("switch the language to English", SCENE_MENU, press=Control(text="Ngôn ngữ: Tiếng Việt"),
         then=[Scene(SCENE_MENU), Control(text="Choose a campaign"), Control(text="How to play")]),
    Step("open the settings in English", SCENE_MENU, press=Control(name="Settings"),
         then=[Control(text="Language: English")]),
    Step("back to Vietnamese", SCENE_MENU, press=Control(text="Language: English"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch"), Control(text="Cách chơi")]),
    Step("open the challenges", SCENE_MENU, press=Control(name="Challenges"),
         then=[Scene(SCENE_CHALLENGES), Control(name="TowerPlay")]),
    Step("scroll down to the daily challenge", SCENE_CHALLENGES, press=Wheel(),
         then=[Control(name="DailyPlay", text="Nhận thử thách")]),
    Step("take the daily challenge", SCENE_CHALLENGES, press=Control(name="DailyPlay"),
         then=[Scene(SCENE_CITY), RunSave(lambda save: save.get("campaign") == "daily", "the daily's run save")]),
    Step("close the daily's intro", SCENE_CITY, press=Control(text="Bắt đầu ngày mới"),
         then=[Control(prefix="Bước vào Đêm 1")]),
    Step("into the daily's first night", SCENE_CITY, press=Control(prefix="Bước vào Đêm 1"),
         then=[Scene(SCENE_BATTLE), Control(name="PauseButton")]),
    Step("pause the night", SCENE_BATTLE, press=Control(name="PauseButton"), then=[Control(text="Về menu chính")]),
    Step("back to the main menu", SCENE_BATTLE, press=Control(text="Về menu chính"),
         then=[Scene(SCENE_MENU), Control(text="Chọn chiến dịch")]),
    # Campaign select opens on the group of the campaign played last, here the source of the day's daily challenge,
    # so which group shows depends on the date.
    Step("open campaign select", SCENE_MENU, press=Control(text="Chọn chiến dịch"),
         then=[Scene(SCENE_CAMPAIGNS), Control(name="Tab_classic")]),
    Step("to the classic campaigns", SCENE_CAMPAIGNS, press=Control(name="Tab_classic"),
         then=[Control(name="Card_blood_moon")]),
    Step("open blood_moon's popup", SCENE_CAMPAIGNS, press=Control(name="Card_blood_moon"),
         then=[Control(text="Bắt đầu chiến dịch")]),
    Step("start the campaign", SCENE_CAMPAIGNS, press=Control(text="Bắt đầu chiến dịch"),
         then=[Scene(SCENE_CITY), RunSave(lambda save: save.get("night", 1) == 1, "a run save of night 1")]),
    Step("close the campaign's intro", SCENE_CITY, press=Control(text="Bắt đầu ngày mới"),
         then=[Control(text="Bước vào Đêm 1")]),
    Step("into the first night", SCENE_CITY, press=Control(text="Bước vào Đêm 1"),
         then=[Scene(SCENE_BATTLE), RunSave()]),
    Step("open the build menu on an empty slot", SCENE_BATTLE, press=Slot(),
         then=[Control(name="TowerCard", enabled=True)]),
    Step("build the first card's tower", SCENE_BATTLE, press=Control(name="TowerCard", enabled=True),
         then=[Slot(built=True, look=SHOP_LOOK)]),
    Step("start the first wave", SCENE_BATTLE, press=Control(name="WaveButton", enabled=True),
         then=[Control(name="WaveButton", enabled=False)]),
    Step("speed up to x2", SCENE_BATTLE, press=Control(name="SpeedButton", text="x1"),
         then=[Control(name="SpeedButton", text="x2")], optional=True),
    Step("speed up to x3", SCENE_BATTLE, press=Control(name="SpeedButton", text="x2"),
         then=[Control(name="SpeedButton", text="x3")], optional=True),
    Step("play the night to its result", SCENE_BATTLE,
         then=[Control(prefix="Về thành"), RunSave(night_over, "a run save with the night's outcome")],
         meanwhile=[Control(name="WaveButton", enabled=True), Control(text="Chấp nhận thất bại")],
         timeout=NIGHT_TIMEOUT),
    Step("back to the city", SCENE_BATTLE, press=Control(prefix="Về thành"),
         then=[Scene(SCENE_CITY), Control(text="Bắt đầu ngày mới")]),
]


# ---- the running game -----------------------------------------------------------------------------------------


class Game:
    def __init__(self, exe, folder):
        self.folder = folder
        self.data = os.path.join(folder, "data")
        home = os.path.join(folder, "home")
        os.makedirs(self.data)
        os.makedirs(home)
        probe_profile(self.data)
        self.trace_path = os.path.join(folder, "trace.jsonl")
        self.log_path = os.path.join(folder, "game.log")
        env = dict(os.environ)
        for var in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            env.pop(var, None)
        env.update({
            "XDG_DATA_HOME": self.data,
            "HOME": home,
            "LANG": "vi_VN.UTF-8",
            "LIBGL_ALWAYS_SOFTWARE": "1",
            # Mesa's threaded software renderer; left to itself it may pick the single-threaded one.
            "GALLIUM_DRIVER": "llvmpipe",
            "LP_NUM_THREADS": "4",
            # Xvfb's stand-in for the screen's refresh holds a synchronised swap for up to a second.
            "vblank_mode": "0",
            "SDL_AUDIODRIVER": "dummy",
            "KORVELIN_UI_TRACE": self.trace_path,
            # The system's D-Bus and SDL keep allocations of their own until exit; the game's leaks still count.
            "LSAN_OPTIONS": "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp"),
        })
        self._log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([exe], env=env, stdout=self._log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        self._offset = 0
        self.screen = None
        self.shots = {}
        self.step_started = time.time()
        self.clicked = time.time()

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def poll(self):
        if not os.path.exists(self.trace_path):
            return
        with open(self.trace_path, encoding="utf-8") as f:
            f.seek(self._offset)
            chunk = f.read()
        end = chunk.rfind("\n") + 1
        self._offset += len(chunk[:end].encode("utf-8"))
        for line in chunk[:end].splitlines():
            record = json.loads(line)
            if "shot" in record:
                self.shots[record["shot"]] = record
            else:
                self.screen = record

    def wait(self, conditions, timeout, meanwhile=()):
        deadline = time.time() + timeout
        while True:
            self.poll()
            # A click that changed nothing brings no new record: ask for one.
            if self.screen is None and time.time() - self.clicked > 4:
                self.command("trace")
                self.clicked = time.time()
            if self.proc.poll() is not None:
                raise Failure("the game ended (status %d) while waiting for %s" %
                              (self.proc.returncode, ", ".join(c.what for c in conditions)))
            found = [c(self) for c in conditions]
            if all(found):
                return found
            for cond in meanwhile:
                target = cond(self)
                if target:
                    self.click(target)
                    break
            if time.time() > deadline:
                missing = [c.what for c, f in zip(conditions, found) if not f]
                raise Failure("timed out after %d s waiting for %s" % (timeout, ", ".join(missing)))
            time.sleep(0.25)

    def click(self, target):
        x, y, w, h = target["rect"]
        ox, oy = self.screen.get("origin", [0, 0])
        px, py = ox + x + w // 2, oy + y + h // 2
        if target.get("wheel"):
            subprocess.run(["xdotool", "mousemove", "--sync", str(px), str(py), "click", "--repeat",
                            str(target["wheel"]), "--delay", "60", "5"], check=True)
        else:
            subprocess.run(["xdotool", "mousemove", "--sync", str(px), str(py), "sleep", "0.15", "mousedown", "1",
                            "sleep", "0.15", "mouseup", "1"], check=True)
        # The screen it clicked on is gone or changing; wait for the game's next look.
        self.screen = None
        self.clicked = time.time()

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)
        self.screen = None
        self.clicked = time.time()

    def command(self, text):
        tmp = self.trace_path + ".cmd.tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        os.replace(tmp, self.trace_path + ".cmd")

    def shot(self, path, timeout=STEP_TIMEOUT):
        self.command("shot " + path)
        deadline = time.time() + timeout
        while path not in self.shots:
            self.poll()
            if time.time() > deadline or self.proc.poll() is not None:
                raise Failure("no screenshot came")
            time.sleep(0.25)
        if "error" in self.shots[path]:
            raise Failure("the screenshot failed: " + self.shots[path]["error"])

    def quit(self, timeout=STEP_TIMEOUT):
        if self.proc.poll() is None:
            self.command("quit")
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                raise Failure("the game did not end when asked")
        self._log.close()
        return self.proc.returncode


# ---- checks of the screenshot ---------------------------------------------------------------------------------


def png_colours(path, limit=2):
    """How many distinct colours the PNG has, counted up to limit (a plain 8-bit RGB or RGBA PNG)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is no PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        size = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}.get(body[9], 0)
            if body[8] != 8 or not channels:
                raise Failure("the screenshot's PNG format is not 8-bit RGB(A)")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw = zlib.decompress(idat)
    stride = width * channels
    seen = set()
    prev = bytearray(stride)
    for row in range(height):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for i in range(0, stride, channels * 7):
            seen.add(bytes(cur[i:i + 3]))
            if len(seen) >= limit:
                return len(seen)
        prev = cur
    return len(seen)


# ---- the walk -------------------------------------------------------------------------------------------------


def walk(game, steps, folder):
    for n, step in enumerate(steps, 1):
        print("step %d: %s" % (n, step.title), flush=True)
        game.step_started = time.time()
        game.wait([Scene(step.scene)], STEP_TIMEOUT)
        if step.press is not None:
            try:
                target = game.wait([step.press], 10 if step.optional else STEP_TIMEOUT)[0]
            except Failure:
                if step.optional:
                    print("  (not offered; passed over)", flush=True)
                    continue
                raise
            game.click(target)
        if step.typed:
            game.type(step.typed)
        game.wait(step.then, step.timeout, step.meanwhile)
        # A step that changes screen: once the change's cover has lifted, the new screen is drawn, not black.
        if any(isinstance(c, Scene) for c in step.then):
            shot = os.path.join(folder, "step%02d.png" % n)
            game.shot(shot)
            if png_colours(shot) < 2:
                raise Failure("the screen after the change is a single colour: " + shot)
    shot = os.path.join(folder, "end.png")
    game.shot(shot)
    if png_colours(shot) < 2:
        raise Failure("the screenshot at the end is a single colour")
    print("screenshot: " + shot, flush=True)


def inner(args):
    folder = args.keep or tempfile.mkdtemp(prefix="korvelin-e2e-")
    os.makedirs(folder, exist_ok=True)
    game = Game(os.path.abspath(args.game), folder)
    failure = None
    try:
        walk(game, STEPS, folder)
    except Failure as e:
        failure = str(e)
    try:
        status = game.quit()
        if failure is None and status != 0:
            failure = "the game ended with status %d" % status
    except Failure as e:
        failure = failure or str(e)
    log = game.log()
    for bad in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
        if bad in log and failure is None:
            failure = "the game's log shows a sanitizer report"
    if failure:
        print("FAILED: " + failure, file=sys.stderr)
        print("screen last seen: " + json.dumps(game.screen, ensure_ascii=False), file=sys.stderr)
        print("game log (%s):\n%s" % (game.log_path, log[-6000:]), file=sys.stderr)
        return 1
    print("e2e: every step passed")
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--keep", help="folder to keep the data, trace, log and screenshot in")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.inner:
        return inner(args)
    missing = [tool for tool in ("xvfb-run", "xdotool") if not shutil.which(tool)]
    if missing:
        message = "e2e: %s missing (tools/install-deps.sh installs them)" % " and ".join(missing)
        print(message, file=sys.stderr)
        return 1 if os.environ.get("KV_REQUIRE_GL") == "1" else SKIP
    # A display of the stage's portrait shape; xdotool runs inside it with the game.
    command = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", sys.executable, os.path.abspath(__file__),
               "--inner", "--game", args.game]
    if args.keep:
        command += ["--keep", args.keep]
    return subprocess.run(command).returncode


if __name__ == "__main__":
    sys.exit(main())
