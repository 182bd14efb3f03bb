#!/usr/bin/env python3
"""Plays Morvale in a real window, as a person would, and checks that the save holds the game.

    scripts/play-check.sh [--game PROGRAM] [OUT]     (OUT: shots, logs, saves; default /tmp/morvale-play-check)

On a virtual X display of its own (Xvfb) it opens the program in a 540 x 960 window on a fresh
data folder and plays it with xdotool's mouse and keys: the seven tutorial steps (a tower, a hut,
a worker, the first wave, the sniper, the two messages), a wall, a worker bought and a second
tower manned by the keys, three waves by the wave button and Space at a higher game speed, every
popup of the bottom bar and the settings opened and closed (by their close buttons, Escape, their
shades and their keys), the language changed to German, and the quit by Escape and its dialog. Then it
starts the program again on that save and checks that the buildings, the wave, the wallet and
the language came back.

Every target is looked up where the game itself says it is drawn: the program runs with
--view-file, which it rewrites a few times a second with what the interface shows (the pressable
elements by name with their screen rectangles, the spots and buildings, the open popups, the
tutorial's step, the wallet, the wave). Nothing here knows a pixel of the layout.

A picture of the screen is taken after every step (OUT/NN-step.png). A step that does not come
about ends the run with a message naming it, and status 1; status 2 when something the check
needs is missing.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time

WINDOW = (540, 960)
# Seconds a step may wait for the game to answer, in real time.
PATIENCE = 30.0


class StepFailed(Exception):
    pass


class Setup(Exception):
    pass


class Player:
    """The screen, the mouse and the keys of one play, and what the game says it shows."""

    def __init__(self, game, out):
        self.game = game
        self.out = out
        self.step_number = 0
        self.step_name = "start-up"
        self.xvfb = None
        self.process = None
        self.window = None
        self.size = WINDOW
        self.view_file = None
        self.last_view = None
        self.env = dict(os.environ)
        self.logs = []

    # --- the display and the program -------------------------------------------------------

    def start_display(self):
        """Xvfb on a display number it picks itself among the free ones (it tells it on a pipe),
        so two checks at once, or a desktop, never meet."""
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.out, "xvfb.log"), "w")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WINDOW[0]}x{WINDOW[1]}x24", "-nolisten", "tcp"],
            stdout=log, stderr=subprocess.STDOUT, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            raise Setup("Xvfb did not start (see xvfb.log)")
        self.env["DISPLAY"] = f":{number.strip().decode()}"
        deadline = time.monotonic() + 10
        while self.xdotool("getmouselocation", check=False).returncode != 0:
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                raise Setup("Xvfb does not answer (see xvfb.log)")
            time.sleep(0.1)

    def start_game(self, data, tag, attempts=2):
        self.view_file = os.path.join(self.out, f"view-{tag}.json")
        if os.path.exists(self.view_file):
            os.remove(self.view_file)
        env = dict(self.env)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        log = open(os.path.join(self.out, f"game-{tag}.log"), "a")
        self.logs.append(log.name)
        self.process = subprocess.Popen(
            [self.game, "--data-dir", data, "--window", f"{WINDOW[0]}x{WINDOW[1]}", "--seed", "7",
             "--view-file", self.view_file],
            stdout=log, stderr=subprocess.STDOUT, env=env)
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                # The virtual display now and then refuses a connection under a heavy load: a
                # window that could not open (status 1) is tried once more, and the log keeps
                # what the first start said.
                if self.process.returncode == 1 and attempts > 1:
                    print(f"play-check: the window did not open at the first try ({tag}); trying again",
                          file=sys.stderr)
                    time.sleep(1.0)
                    return self.start_game(data, tag, attempts - 1)
                raise StepFailed(f"the program ended at start-up with status {self.process.returncode}"
                                 f" (see {log.name})")
            self.window = self.find_window()
            if self.window:
                break
            time.sleep(0.1)
        else:
            raise StepFailed("the window did not open")
        self.wait_for(lambda v: v.get("available"), "the game scene to come up")
        # SDL may make the window anew while the renderer settles (a software OpenGL given up for
        # the software renderer): the one to play on is the one shown once the game is up.
        deadline = time.monotonic() + PATIENCE
        while True:
            self.window = self.find_window()
            shape = self.xdotool("getwindowgeometry", "--shell", self.window, check=False) if self.window else None
            if shape is not None and shape.returncode == 0:
                break
            if time.monotonic() > deadline:
                raise StepFailed("the window did not settle")
            time.sleep(0.2)
        self.size = self.window_size()
        if self.size != WINDOW:
            raise StepFailed(f"the window is {self.size[0]} x {self.size[1]}, not the {WINDOW[0]} x {WINDOW[1]} asked for")

    def find_window(self):
        """The game's shown window, or None."""
        found = self.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "^Morvale$",
                             check=False)
        windows = found.stdout.split() if found.returncode == 0 else []
        return windows[-1] if windows else None

    def game_ended(self, timeout=PATIENCE):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self.process = None
        return status

    @staticmethod
    def stop(process):
        if process is None or process.poll() is not None:
            return
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def close(self):
        self.stop(self.process)
        self.stop(self.xvfb)

    # --- what the game shows --------------------------------------------------------------------

    def view(self):
        try:
            with open(self.view_file) as f:
                self.last_view = json.load(f)
        except (OSError, ValueError):
            pass
        return self.last_view or {}

    def wait_for(self, condition, what, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while True:
            if self.process is not None and self.process.poll() is not None:
                raise StepFailed(f"the program ended (status {self.process.returncode}) while waiting for {what}")
            v = self.view()
            result = condition(v) if v else None
            if result:
                return result
            if time.monotonic() > deadline:
                raise StepFailed(f"waited {timeout:.0f} s for {what}; the screen shows {self.summary(v)}")
            time.sleep(0.1)

    def poll(self, condition, timeout):
        """What wait_for gives, or None when it does not come about in time."""
        try:
            return self.wait_for(condition, "", timeout)
        except StepFailed:
            if self.process is not None and self.process.poll() is not None:
                raise
            return None

    @staticmethod
    def summary(v):
        if not v:
            return "nothing (no view written)"
        tutorial = v.get("tutorial", {})
        wave = v.get("wave", {})
        names = [e["name"] for e in v.get("elements", [])]
        return (f"popups {v.get('popups')}, tutorial step {tutorial.get('step')} "
                f"(finished {tutorial.get('finishedSteps')}), wave {wave.get('number')} "
                f"(running {wave.get('active')}), wallet {v.get('wallet')}, elements {names}")

    @staticmethod
    def element(v, name):
        for e in v.get("elements", []):
            if e["name"] == name:
                return e
        return None

    # --- the mouse, the keys, the pictures -----------------------------------------------------

    def xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise StepFailed(f"xdotool {' '.join(arguments)} failed: {result.stderr.strip()}")
        return result

    def window_size(self):
        shape = self.xdotool("getwindowgeometry", "--shell", self.window).stdout
        fields = dict(line.split("=", 1) for line in shape.split() if "=" in line)
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def to_window(self, point):
        """A point of the game's screen in the window's pixels."""
        v = self.last_view or {}
        size = v.get("screenSize") or {"x": self.size[0], "y": self.size[1]}
        return (round(point[0] * self.size[0] / size["x"]), round(point[1] * self.size[1] / size["y"]))

    def tap_point(self, point, settle=0.35):
        x, y = self.to_window(point)
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.05)
        self.xdotool("mousedown", "1")
        time.sleep(0.06)
        self.xdotool("mouseup", "1")
        time.sleep(settle)

    @staticmethod
    def centre(rect):
        return (rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)

    def steady(self, find):
        """A condition that holds once `find` gives the same rectangle in two views of different
        frames: a popup that still grows open has its buttons elsewhere."""
        seen = {}

        def condition(v):
            found = find(v)
            if not found:
                seen.clear()
                return None
            if seen.get("rect") == found["rect"] and seen.get("frame") != v.get("frame"):
                return found
            seen.update(rect=found["rect"], frame=v.get("frame"))
            return None
        return condition

    def tap(self, name, settle=0.35, timeout=PATIENCE):
        e = self.wait_for(self.steady(lambda v: self.element(v, name)), f"the button {name}", timeout)
        self.tap_point(self.centre(e["rect"]), settle)

    def key(self, key, settle=0.35):
        self.xdotool("key", "--window", self.window, key)
        time.sleep(settle)

    def rest_mouse(self):
        """The pointer away from every button, so no tooltip covers a picture."""
        self.xdotool("mousemove", "--window", self.window, str(WINDOW[0] // 2), str(WINDOW[1] * 5 // 9))

    def shot(self, name):
        self.step_number += 1
        path = os.path.join(self.out, f"{self.step_number:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)

    def step(self, name, action):
        self.step_name = name
        action()
        self.shot(name)



# --- the play --------------------------------------------------------------------------------

def building_at(v, slot):
    for b in v.get("buildings", []):
        if b["slot"] == slot:
            return b
    return None


def free_spot(v, prefer_middle=False, near=None):
    """A spot a tap can reach and a building can go up on: the one the tutorial points at (the
    middle one), the one nearest to a building (so that its tower covers it), or the first."""
    spots = [s for s in v.get("spots", []) if s["canBuild"]]
    if not spots:
        return None
    middle = spots[len(spots) // 2]
    if prefer_middle and middle["tappable"]:
        return middle
    tappable = [s for s in spots if s["tappable"]]
    if not tappable:
        return None
    anchor = building_at(v, near) if near is not None else None
    if anchor:
        def distance(s):
            return (s["world"]["x"] - anchor["world"]["x"]) ** 2 + (s["world"]["y"] - anchor["world"]["y"]) ** 2
        return min(tappable, key=distance)
    return tappable[0]


def set_speed(p, speed, by_key=True):
    """The top bar's game speed (x1, x2, x4, x8), stepped by F or by its button; nothing while
    the top bar does not offer the button (the game then simply takes longer)."""
    for _ in range(4):
        v = p.view()
        shown = v.get("gameSpeed")
        if shown == speed or not p.element(v, "TopBar/Speed"):
            return
        if by_key:
            p.key("f", 0.05)
        else:
            p.tap("TopBar/Speed", 0.05)
        p.wait_for(lambda v: v.get("gameSpeed") != shown, f"the game speed to change from x{shown}", 5)
    p.wait_for(lambda v: v.get("gameSpeed") == speed, f"the game speed x{speed}", 3)


def build(p, kind, prefer_middle=False, near=None):
    """Taps a free spot, then the build menu's choice; returns the spot's slot."""
    spot = p.wait_for(p.steady(lambda v: free_spot(v, prefer_middle, near)), "a free building spot on the screen")
    slot = spot["slot"]
    p.tap_point(p.centre(spot["rect"]))
    p.wait_for(lambda v: v.get("buildMenuSlot") == slot, f"the build menu of spot {slot}", 5)
    p.shot(f"build-menu-{kind.lower()}")
    p.tap(f"BuildMenu/{kind}", 0.3, timeout=5)
    p.wait_for(lambda v: (b := building_at(v, slot)) and b["type"] == kind, f"a {kind.lower()} on spot {slot}", 5)
    return slot


def wait_built(p, slot, kind):
    p.wait_for(lambda v: (b := building_at(v, slot)) and b["state"] == "Active",
               f"the {kind.lower()} on spot {slot} to be finished")


def open_building(p, slot):
    """A tap on a building opens its popup."""
    b = p.wait_for(p.steady(lambda v: (b := building_at(v, slot)) and b["tappable"] and b),
                   f"the building on spot {slot} in view")
    p.tap_point(p.centre(b["rect"]))
    p.wait_for(lambda v: v.get("towerPopupSlot") == slot, f"the popup of the building on spot {slot}", 5)


def close_popup(p, name, how):
    """Closes a popup by its close button, by Escape, or by a tap on its shade (where it has one:
    a popup that fills the screen has none, and its close button serves)."""
    if how == "shade" and not p.element(p.view(), name):
        how = "button"
    if how == "button":
        p.tap(f"{name}/Close", 0.2, timeout=5)
    elif how == "shade":
        p.tap(name, 0.2, timeout=5)
    else:
        p.key("Escape", 0.2)
    p.wait_for(lambda v: name not in v.get("popups", []), f"{name} to close ({how})", 5)


def start_wave(p, by_key):
    """The wave button or Space; with idle workers the first press only warns, the next one starts."""
    before = p.view()["wave"]["number"]
    for _ in range(3):
        if by_key:
            p.key("space", 0.1)
        else:
            p.tap("WaveButton/Start", 0.1)
        if p.poll(lambda v: v["wave"]["active"] or v["wave"]["number"] > before, 1.5):
            return
    raise StepFailed(f"three presses of the {'Space key' if by_key else 'wave button'} did not start the wave; "
                     f"the screen shows {p.summary(p.view())}")


def build_and_wait(p, kind, **where):
    """Builds a kind on a spot and waits at x8 until it stands; its slot."""
    slot = build(p, kind, **where)
    set_speed(p, 8)
    wait_built(p, slot, kind)
    set_speed(p, 1)
    return slot


def play_wave(p, by_key):
    number = p.view()["wave"]["number"]
    start_wave(p, by_key)
    p.rest_mouse()
    p.shot(f"wave-{number + 1}-running")
    set_speed(p, 8, by_key=not by_key)
    p.wait_for(lambda v: not v["wave"]["active"] or v["wave"]["gameOver"], f"wave {number + 1} to end", 120)
    v = p.view()
    if v["wave"]["gameOver"]:
        raise StepFailed(f"wave {number + 1} was lost")
    set_speed(p, 1)


def tutorial_step(p, step):
    p.wait_for(lambda v: v["tutorial"]["step"] == step and v["tutorial"]["textKey"] == f"tutorial{step}",
               f"tutorial step {step} with its bubble")


def play(p, data):
    p.start_game(data, "first")
    p.step("tutorial-1-shown", lambda: tutorial_step(p, 1))

    state = {}

    def tower():
        state["tower"] = build(p, "Tower", prefer_middle=True)
        # Building takes a while: at x8 it is quick.
        set_speed(p, 8)
        wait_built(p, state["tower"], "Tower")
        set_speed(p, 1, by_key=False)
    p.step("tutorial-1-tower-built", tower)
    p.step("tutorial-2-shown", lambda: tutorial_step(p, 2))

    def hut():
        state["hut"] = build_and_wait(p, "Hut", prefer_middle=True)
    p.step("tutorial-2-hut-built", hut)
    p.step("tutorial-3-shown", lambda: tutorial_step(p, 3))

    def worker():
        open_building(p, state["tower"])
        before = building_at(p.view(), state["tower"])["workers"]
        p.tap("TowerPopup/Plus", 0.3)
        p.wait_for(lambda v: building_at(v, state["tower"])["workers"] > before, "a worker more in the tower", 5)
        p.shot("tutorial-3-worker-added")
        close_popup(p, "TowerPopup", "button")
    p.step("tutorial-3-popup-closed", worker)
    p.step("tutorial-4-shown", lambda: tutorial_step(p, 4))
    p.step("tutorial-4-wave-1-played", lambda: play_wave(p, by_key=False))
    p.step("tutorial-5-shown", lambda: tutorial_step(p, 5))

    def sniper():
        open_building(p, state["tower"])
        p.tap("TowerPopup/Sniper", 0.3)
        p.shot("tutorial-5-sniper-asked")
        if p.view()["wallet"]["drops"] >= p.view().get("specialisationPrices", {}).get("sniper", 1e9):
            p.tap("TowerPopup/Buy", 0.3)
            p.wait_for(lambda v: building_at(v, state["tower"])["towerType"] == "Sniper", "the tower to be a sniper", 5)
        close_popup(p, "TowerPopup", "escape")
    p.step("tutorial-5-sniper", sniper)
    p.step("tutorial-6-shown", lambda: tutorial_step(p, 6))

    def finish_6():
        p.tap("Tutorial/Finish", 0.3)
        p.wait_for(lambda v: not v["tutorial"]["active"], "the tutorial to end")
    p.step("tutorial-6-finished", finish_6)


    # --- the game after the tutorial ---------------------------------------------------------

    def wall():
        state["wall"] = build_and_wait(p, "Wall", near=state["tower"])
    p.step("wall-built", wall)

    def workers():
        # A worker more bought in the troops popup, then sent into the tower by its popup's "+" key.
        before = p.view()["workers"]["total"]
        p.tap("BottomBar/Troops", 0.3)
        popup = p.wait_for(lambda v: v["popups"] and v["popups"][-1], "the troops popup to open", 5)
        buy = p.wait_for(p.steady(lambda v: suffix(v, "/Upgrade:workers")), "the workers upgrade's buy button", 5)
        p.shot("troops-popup")
        p.tap_point(p.centre(buy["rect"]), 0.3)
        p.wait_for(lambda v: v["workers"]["total"] > before, "the bought worker", 5)
        p.shot("worker-bought")
        # The upgrade's result, then the list.
        for _ in range(3):
            top = p.view()["popups"]
            if not top:
                break
            p.key("Escape", 0.1)
            p.wait_for(lambda v: v["popups"] != top, f"{top[-1]} to close by Escape", 5)
        p.wait_for(lambda v: popup not in v["popups"], f"{popup} to close", 5)
        # The new worker goes home to the hut first: the tower takes one when it has room.
        tower = building_at(p.view(), state["tower"])
        if tower and tower["workers"] < tower["maxWorkers"]:
            open_building(p, state["tower"])
            p.key("plus", 0.3)
            p.wait_for(lambda v: building_at(v, state["tower"])["workers"] > tower["workers"],
                       "the tower's worker added by the + key", 5)
            close_popup(p, "TowerPopup", "shade")
    p.step("workers-added", workers)

    def hut_again():
        # The first hut stands at the edge of the tower's range: build one more if it fell.
        if not any(b["type"] == "Hut" for b in p.view()["buildings"]):
            state["hut"] = build_and_wait(p, "Hut", near=state["tower"])
    p.step("hut-standing", hut_again)

    def second_tower():
        # The free workers man a second tower: one alone hardly holds the third wave.
        state["tower2"] = build_and_wait(p, "Tower", near=state["tower"])
        open_building(p, state["tower2"])
        for press in ("plus", "equal"):
            before = building_at(p.view(), state["tower2"])["workers"]
            if before >= building_at(p.view(), state["tower2"])["maxWorkers"] or p.view()["workers"]["free"] == 0:
                break
            p.key(press, 0.2)
            p.wait_for(lambda v: building_at(v, state["tower2"])["workers"] > before,
                       f"a worker more in the second tower by the {press} key", 5)
        p.shot("second-tower-manned")
        close_popup(p, "TowerPopup", "escape")
    p.step("second-tower-built", second_tower)

    p.step("wave-2-by-space", lambda: play_wave(p, by_key=True))
    p.step("wave-3-by-button", lambda: play_wave(p, by_key=False))

    def finish_7():
        tutorial_step(p, 7)
        p.shot("tutorial-7-shown")
        p.tap("Tutorial/Finish", 0.3)
        p.wait_for(lambda v: v["tutorial"]["step"] == 0 and v["tutorial"]["finishedSteps"] >= 7,
                   "the last tutorial message to be finished")
    p.step("tutorial-7-finished", finish_7)

    def wall_again():
        # Enemies may bring the wall down in a wave (more often on a slow machine, where the
        # towers fire late): the save check wants one standing, so one more is built if it fell.
        if not any(b["type"] == "Wall" and b["state"] != "Destroyed" for b in p.view()["buildings"]):
            state["wall"] = build_and_wait(p, "Wall", near=state["tower"])
    p.step("wall-standing", wall_again)

    # Every menu of the bottom bar, and the settings, opened and closed in turn by each way.
    ways = ["button", "escape", "shade"]
    menus = ["BottomBar/Troops", "BottomBar/Towers", "BottomBar/Tasks", "BottomBar/Rewards", "BottomBar/Library"]
    for index, menu in enumerate(menus):
        def open_and_close(menu=menu, how=ways[index % len(ways)]):
            p.rest_mouse()
            p.tap(menu, 0.2, timeout=5)
            popup = p.wait_for(lambda v: v["popups"] and v["popups"][-1], f"{menu} to open a popup", 5)
            time.sleep(0.4)
            p.shot(f"{menu.split('/')[1].lower()}-open")
            close_popup(p, popup, how)
        p.step(f"{menu.split('/')[1].lower()}-closed", open_and_close)

    def field_guide():
        # The book button opens the guide; the meatballs of the first waves have a page of their
        # own, Backspace goes back to the list and Escape closes; the key I opens it again.
        p.rest_mouse()
        p.tap("FieldGuideButton/Button", 0.2, timeout=5)
        p.wait_for(lambda v: v["popups"][-1:] == ["FieldGuidePopup"], "the field guide to open", 5)
        time.sleep(0.4)
        p.shot("field-guide-open")
        p.tap("FieldGuidePopup/Guide:enemy/0", 0.3, timeout=5)
        p.wait_for(lambda v: p.element(v, "FieldGuidePopup/Back"), "the meatball's page", 5)
        p.shot("field-guide-page")
        p.key("BackSpace", 0.3)
        p.wait_for(lambda v: p.element(v, "FieldGuidePopup/Guide:enemy/0"), "the guide's list again", 5)
        close_popup(p, "FieldGuidePopup", "escape")
        p.key("i", 0.3)
        p.wait_for(lambda v: v["popups"][-1:] == ["FieldGuidePopup"], "the field guide to open by I", 5)
        close_popup(p, "FieldGuidePopup", "shade")
    p.step("field-guide-closed", field_guide)

    def language():
        p.tap("TopBar/Settings", 0.2)
        popup = p.wait_for(lambda v: v["popups"] and v["popups"][-1], "the settings to open", 5)
        state["settings"] = popup
        time.sleep(0.4)
        p.shot("settings-open")
        chooser = p.wait_for(p.steady(lambda v: p.element(v, f"{popup}/List")), "the language list in the settings", 5)
        p.tap_point(p.centre(chooser["rect"]), 0.5)
        p.shot("languages-open")
        german = p.wait_for(p.steady(lambda v: option(v, "Deutsch")), "German in the language list", 5)
        p.tap_point(p.centre(german["rect"]), 0.3)
        p.wait_for(lambda v: v.get("language") == "de", "the game to switch to German", 5)
        p.shot("german-chosen")
        close_popup(p, popup, "button")
        p.rest_mouse()
    p.step("settings-german", language)

    def settings_by_key():
        p.key("o", 0.3)
        p.wait_for(lambda v: state["settings"] in v["popups"], "the settings to open by the O key", 5)
        p.shot("settings-by-key")
        close_popup(p, state["settings"], "escape")
    p.step("settings-closed", settings_by_key)

    def quit_game():
        p.rest_mouse()
        p.wait_for(lambda v: not v["popups"], "no popup open")
        # First the dialog's other answer: the game goes on.
        p.key("Escape", 0.3)
        p.wait_for(lambda v: "QuitPopup" in v["popups"], "the quit dialog to open by Escape", 5)
        p.tap("QuitPopup/Stay", 0.2, timeout=5)
        p.wait_for(lambda v: "QuitPopup" not in v["popups"], "the quit dialog to close by its stay button", 5)
        if p.game_ended(1.0) is not None:
            raise StepFailed("the program ended although the quit dialog was answered with stay")
        p.key("Escape", 0.3)
        p.wait_for(lambda v: "QuitPopup" in v["popups"], "the quit dialog to open by Escape", 5)
        p.shot("quit-asked")
        state["left"] = p.view()
        p.tap("QuitPopup/Quit", 0.1, timeout=5)
        status = p.game_ended()
        if status is None:
            raise StepFailed("the program did not end after the quit dialog's Quit")
        if status != 0:
            raise StepFailed(f"the program ended with status {status} after Quit")
    p.step_name = "quit"
    quit_game()

    def again():
        p.start_game(data, "again")
        p.wait_for(lambda v: v["buildings"], "the buildings of the save")
        time.sleep(1.0)
    p.step("started-again", again)
    check_save(p, state["left"], p.view())


def suffix(v, ending):
    for e in v.get("elements", []):
        if e["name"].endswith(ending) or e["name"].split("#")[0].endswith(ending):
            return e
    return None


def option(v, caption):
    for e in v.get("elements", []):
        if e.get("text") == caption:
            return e
    return None


def check_save(p, left, back):
    """The game started again shows what was left at the quit."""
    p.step_name = "save-came-back"
    faults = []

    def buildings(v):
        return sorted((b["slot"], b["type"], b["towerType"], b["workers"]) for b in v["buildings"]
                      if b["state"] != "Destroyed")
    if buildings(back) != buildings(left):
        faults.append(f"the buildings {buildings(back)} are not the ones left {buildings(left)}")
    kinds = {b["type"] for b in left["buildings"]}
    for kind in ("Tower", "Wall"):
        if kind not in kinds:
            faults.append(f"no {kind.lower()} was standing at the quit")
    if back["wave"]["number"] != left["wave"]["number"]:
        faults.append(f"the wave is {back['wave']['number']}, not {left['wave']['number']}")
    if left["wave"]["number"] < 3:
        faults.append(f"only {left['wave']['number']} waves were played")
    for currency in ("bolts", "drops", "badges"):
        if abs(back["wallet"][currency] - left["wallet"][currency]) > 0.01:
            faults.append(f"the wallet holds {back['wallet'][currency]} {currency}, not {left['wallet'][currency]}")
    if back.get("language") != "de":
        faults.append(f"the language is {back.get('language')!r}, not German")
    if back["tutorial"]["active"]:
        faults.append("the tutorial runs again")
    p.shot("save-came-back")
    if faults:
        raise StepFailed("; ".join(faults))


def main():
    parser = argparse.ArgumentParser(description="Plays the game in a real window and checks the save.")
    parser.add_argument("out", nargs="?", default="/tmp/morvale-play-check")
    parser.add_argument("--game", default="build/morvale")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"play-check: {tool} is missing (scripts/install-deps.sh installs it)", file=sys.stderr)
            return 2
    if not os.access(args.game, os.X_OK):
        print(f"play-check: build the game first ({args.game} is missing)", file=sys.stderr)
        return 2
    game = os.path.abspath(args.game)
    out = os.path.abspath(args.out)
    # Only a folder of an earlier check (or an empty one) is cleared for this one.
    if os.path.isdir(out) and os.listdir(out) and not os.path.exists(os.path.join(out, "xvfb.log")):
        print(f"play-check: {out} holds something else; give an empty or new folder", file=sys.stderr)
        return 2
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    player = Player(game, out)
    started = time.monotonic()
    try:
        player.start_display()
        play(player, os.path.join(out, "data"))
    except Setup as problem:
        print(f"play-check: {problem}", file=sys.stderr)
        return 2
    except StepFailed as problem:
        player.shot(f"failed-{player.step_name}")
        print(f"play-check: the step '{player.step_name}' went wrong: {problem}", file=sys.stderr)
        if player.logs:
            with open(player.logs[-1], errors="replace") as log:
                tail = log.readlines()[-30:]
            if tail:
                print(f"play-check: the end of {player.logs[-1]}:", file=sys.stderr)
                sys.stderr.writelines(tail)
        print(f"play-check: the pictures and logs are in {out}", file=sys.stderr)
        return 1
    finally:
        player.close()
    print(f"play-check: played and checked in {time.monotonic() - started:.0f} s; the pictures are in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
