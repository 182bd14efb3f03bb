#!/usr/bin/env python3
"""Hostile game-data documents against the real program.

Each case mutates the built-in document (assets/data.json) the way a broken or hostile data
server could, puts it as the cached data.json into a fresh data folder (once without a save game,
once over the save game of a played run) and runs the game headless with the player bot. A case
fails when the program crashes, hangs, reports a sanitizer error, ends with absurd numbers in the
wallet, the buildings or the enemies, or leaves a save game that a run on the built-in document
cannot take up again. A document that `--check-data` refuses must be passed over for the built-in
copy; one that it accepts must play.

    fuzz/hostile_game_data.py build/morvale                 # the named cases
    fuzz/hostile_game_data.py build/morvale --random 200    # plus 200 random mutations
    fuzz/hostile_game_data.py build-sanitize/morvale --only wave   # cases whose name has "wave"

Exit status 0 when every case passed; the failures are listed, and each document is kept in the
output folder (--out, default /tmp/morvale-hostile) for a rerun by hand.
"""

import argparse
import copy
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIG = 3.0e38  # close to the largest 32-bit float: sums and products of it overflow
INT_MAX = 2147483647
INT_MIN = -2147483648


def every(items, key, value):
    for item in items:
        item[key] = value


def upgrade(doc, upgrade_id):
    for entry in doc["game_data"]["upgrades"]:
        if entry["id"] == upgrade_id:
            return entry
    raise KeyError(upgrade_id)


def settings(doc):
    return doc["game_data"]["settings"]


def game(doc):
    return doc["game_data"]


def setter(getter, key, value):
    def mutate(doc):
        getter(doc)[key] = value
    return mutate


def enemies(key, value):
    return lambda doc: every(game(doc)["enemies"], key, value)


def upgrade_values(upgrade_id, **values):
    def mutate(doc):
        upgrade(doc, upgrade_id).update(values)
    return mutate


def groups(mutate_group):
    def mutate(doc):
        for wave in game(doc)["waves"]:
            for group in wave:
                while len(group) < 5:
                    group.append([0, 1, 0, -1, 2][len(group)])
                mutate_group(group)
    return mutate


def first_wave(groups_of_first):
    def mutate(doc):
        game(doc)["waves"][0] = groups_of_first
    return mutate


def structures(make):
    def mutate(doc):
        for segment in game(doc)["segments"]:
            segment["structure"] = make(segment["structure"])
    return mutate


def translations(mutate_table):
    def mutate(doc):
        for table in game(doc)["translations"].values():
            mutate_table(table)
    return mutate


def towers(stat, value):
    def mutate(doc):
        for tower in ("tower_", "tower_sniper_", "tower_gunner_", "tower_bomber_"):
            settings(doc)[tower + stat] = value
    return mutate


def abilities(key, value):
    return lambda doc: every(game(doc)["special_abilities"], key, value)


def quest_steps(key, value):
    def mutate(doc):
        for quest in game(doc)["quests"]:
            for step in quest["steps"]:
                step[key] = value
    return mutate


def combined(*mutations):
    def mutate(doc):
        for m in mutations:
            m(doc)
    return mutate


CASES = {
    # enemies
    "enemy_speed_huge": enemies("speed", 1e6),
    "enemy_speed_big": enemies("speed", BIG),
    "enemy_speed_tiny": enemies("speed", 1e-7),
    "enemy_health_big": enemies("health", BIG),
    "enemy_health_tiny": enemies("health", 1e-30),
    "enemy_rate_negative": enemies("rate", -1000),
    "enemy_rate_big": enemies("rate", BIG),
    "enemy_attack_negative": enemies("attack_damage", -1000),
    "enemy_attack_big": enemies("attack_damage", BIG),
    "enemy_loot_chance_high": combined(enemies("loot_chance", 50), enemies("loot_drop_chance", 50)),
    "enemy_loot_chance_negative": combined(enemies("loot_chance", -5), enemies("loot_drop_chance", -5)),
    "enemy_loot_bolts_big": combined(enemies("loot_chance", 1), enemies("loot_bolt_value_min", BIG),
                                     enemies("loot_bolt_value_max", BIG)),
    "enemy_loot_bolts_negative": combined(enemies("loot_chance", 1), enemies("loot_bolt_value_min", -100),
                                          enemies("loot_bolt_value_max", -50)),
    "enemy_loot_bolts_reversed": combined(enemies("loot_chance", 1), enemies("loot_bolt_value_min", 10),
                                          enemies("loot_bolt_value_max", 1)),
    # waves
    "wave_count_million": first_wave([[0, 1000000, 0, -1, 2]]),
    "wave_count_int_max": first_wave([[0, INT_MAX, 0, -1, 2]]),
    "wave_count_float_max": first_wave([[0, BIG, 0, -1, 2]]),
    "wave_count_thousands": first_wave([[0, 5000, 0, -1, 0]]),
    "wave_count_fraction": groups(lambda g: g.__setitem__(1, 1.99)),
    "wave_groups_many": first_wave([[0, 1, 0, -1, 0]] * 20000),
    "wave_pause_huge": groups(lambda g: g.__setitem__(4, 1e30)),
    "wave_pause_zero": groups(lambda g: g.__setitem__(4, 0)),
    "wave_position_far_left": groups(lambda g: g.__setitem__(3, -1e30)),
    "wave_position_minus_5": groups(lambda g: g.__setitem__(3, -5)),
    "wave_position_tiny": groups(lambda g: g.__setitem__(3, 1e-30)),
    "wave_enemy_fraction": groups(lambda g: g.__setitem__(0, 4.99)),
    "wave_boss_always": lambda doc: game(doc).__setitem__("destroy_spots", [1] * 5),
    "wave_boss_odd_values": lambda doc: game(doc).__setitem__("destroy_spots", [2, -1, INT_MAX, 1, INT_MIN]),
    # towers
    "tower_rof_zero": towers("rof", 0),
    "tower_rof_negative": towers("rof", -1),
    "tower_rof_tiny": towers("rof", 1e-30),
    "tower_rof_big": towers("rof", BIG),
    "tower_range_zero": towers("range", 0),
    "tower_range_negative": towers("range", -3),
    "tower_range_big": towers("range", BIG),
    "tower_range_huge": towers("range", 1e6),
    "tower_damage_zero": towers("damage", 0),
    "tower_damage_negative": towers("damage", -50),
    "tower_damage_big": towers("damage", BIG),
    "tower_critical_high": towers("critical", 50),
    "tower_critical_negative": towers("critical", -1),
    "bullet_speed_zero": towers("bullet_speed", 0),
    "bullet_speed_negative": towers("bullet_speed", -3),
    "bullet_speed_big": towers("bullet_speed", BIG),
    "bullet_speed_tiny": towers("bullet_speed", 1e-30),
    "specialisation_price_negative": combined(*(setter(settings, k, -100) for k in (
        "tower_sniper_price", "tower_gunner_price", "tower_bomber_price"))),
    "specialisation_price_big": combined(*(setter(settings, k, BIG) for k in (
        "tower_sniper_price", "tower_gunner_price", "tower_bomber_price"))),
    # buildings
    "build_work_zero": combined(setter(settings, "tower_build", 0), setter(settings, "hut_build", 0)),
    "build_work_negative": combined(setter(settings, "tower_build", -10), setter(settings, "hut_build", -10)),
    "build_work_big": combined(setter(settings, "tower_build", BIG), setter(settings, "hut_build", BIG)),
    "hut_hp_zero": setter(settings, "hut_hp", 0),
    "hut_hp_negative": setter(settings, "hut_hp", -100),
    "hut_hp_big": setter(settings, "hut_hp", BIG),
    # the economy
    "start_wallet_big": combined(setter(settings, "start_bolts", BIG), setter(settings, "start_drops", BIG)),
    "start_wallet_negative": combined(setter(settings, "start_bolts", -1e9), setter(settings, "start_drops", -5)),
    "price_tables_negative": combined(
        lambda doc: game(doc).__setitem__("upgrade_bolts", [-100] * 3),
        lambda doc: game(doc).__setitem__("upgrade_drops", [-1] * 3),
        lambda doc: game(doc).__setitem__("upgrade_badges", [-1] * 3)),
    "price_tables_big": combined(
        lambda doc: game(doc).__setitem__("upgrade_bolts", [BIG] * 3),
        lambda doc: game(doc).__setitem__("upgrade_drops", [BIG] * 3),
        lambda doc: game(doc).__setitem__("upgrade_badges", [BIG] * 3)),
    "price_tables_short": combined(
        lambda doc: game(doc).__setitem__("upgrade_bolts", [50]),
        lambda doc: game(doc).__setitem__("upgrade_drops", [1]),
        lambda doc: game(doc).__setitem__("upgrade_badges", [1])),
    "price_index_far": lambda doc: every(game(doc)["upgrades"] + game(doc)["special_abilities"],
                                         "bolt_start", INT_MAX),
    "price_step_far": lambda doc: every(game(doc)["upgrades"], "bolt_step", INT_MAX),
    "badges_goal_tiny": lambda doc: game(doc).__setitem__("badges_goal", [1e-30]),
    "badges_goal_big": lambda doc: game(doc).__setitem__("badges_goal", [BIG]),
    "quest_rewards_big": combined(quest_steps("bolts", BIG), quest_steps("drops", BIG)),
    "quest_goal_big": lambda doc: [q.__setitem__("steps", [{"goal": BIG, "bolts": 1}]) for q in game(doc)["quests"]],
    "daily_rewards_big": lambda doc: every(game(doc)["daily_rewards"], "bolts", BIG),
    "bag_disappear_extremes": setter(settings, "bag_dissapear_wave", INT_MIN),
    "bag_disappear_int_max": setter(settings, "bag_dissapear_wave", INT_MAX),
    "walls_per_wave_int_max": setter(settings, "additional_walls_for_waves", [INT_MAX]),
    "walls_per_wave_negative": setter(settings, "additional_walls_for_waves", [-5]),
    "walls_per_wave_million": setter(settings, "additional_walls_for_waves", [1000000]),
    "rate_popup_zero": combined(setter(settings, "rate_popup_after_wave", 0),
                                setter(settings, "rate_popup_repeat_if_negative", 0)),
    "rate_popup_extremes": combined(setter(settings, "rate_popup_after_wave", INT_MIN),
                                    setter(settings, "rate_popup_repeat_if_negative", INT_MIN)),
    "time_speed_negative": combined(setter(settings, "time_speed_price", -5),
                                    setter(settings, "time_speed_duration", -100)),
    "time_speed_int_max": combined(setter(settings, "time_speed_price", INT_MAX),
                                   setter(settings, "time_speed_duration", INT_MAX)),
    "menus_int_min": combined(*(setter(settings, "menu_%s_enabled_at_wave" % m, INT_MIN)
                                for m in ("troops", "towers", "tasks", "reward", "library"))),
    "menus_int_max": combined(*(setter(settings, "menu_%s_enabled_at_wave" % m, INT_MAX)
                                for m in ("troops", "towers", "tasks", "reward", "library"))),
    "ads_all_zero": lambda doc: settings(doc)["ads_settings"].update(
        min_timer=0, max_timer=0, ad_timer=0, worker_cooldown=0, library_cooldown=0),
    "ads_negative": lambda doc: settings(doc)["ads_settings"].update(
        ad_timer=-5, worker_cooldown=-5, library_cooldown=-5, drop_chance=-1, worker_chance=5,
        drop_rewards=[-5, INT_MIN]),
    "ads_big": lambda doc: settings(doc)["ads_settings"].update(
        min_timer=BIG, max_timer=BIG, ad_timer=BIG, drop_rewards=[INT_MAX]),
    # upgrades
    "workers_million": upgrade_values("workers", start=1000000, step=1, max=1000010),
    "workers_big": upgrade_values("workers", start=BIG / 2, step=BIG / 4, max=BIG),
    "workers_zero": upgrade_values("workers", start=0),
    "workers_negative": upgrade_values("workers", start=-10, step=1, max=0),
    "worker_speed_zero": upgrade_values("worker_speed", start=0),
    "worker_speed_negative": upgrade_values("worker_speed", start=-100, step=1, max=0),
    "worker_speed_big": upgrade_values("worker_speed", start=1e30, step=1e30, max=1e31),
    "worker_capacity_zero": upgrade_values("worker_capacity", start=0),
    "worker_capacity_big": upgrade_values("worker_capacity", start=1e30, step=1e30, max=1e31),
    "tower_max_workers_zero": upgrade_values("tower_max_workers", start=0),
    "tower_max_workers_million": upgrade_values("tower_max_workers", start=1000000, step=1, max=1000010),
    "hut_capacity_zero": upgrade_values("hut_capacity", start=0),
    "hut_capacity_million": upgrade_values("hut_capacity", start=1000000, step=1, max=1000010),
    "wall_hp_zero": upgrade_values("wall_hp", start=0),
    "wall_hp_negative": upgrade_values("wall_hp", start=-1000, step=1, max=-990),
    "tower_hp_negative": upgrade_values("tower_hp", start=-1000, step=1, max=-990),
    "tower_hp_big": upgrade_values("tower_hp", start=BIG / 2, step=BIG / 4, max=BIG),
    "library_damage_negative": upgrade_values("tower_damage", start=-500, step=1, max=-490),
    "library_rof_hundred": upgrade_values("upgrade_rate_of_fire", start=100, step=1, max=110),
    "library_rof_negative": upgrade_values("upgrade_rate_of_fire", start=-500, step=1, max=-490),
    "library_range_negative": upgrade_values("tower_range", start=-500, step=1, max=-490),
    "library_critical_big": upgrade_values("upgrade_critical_hit", start=1e6, step=1, max=1e6 + 10),
    "enemy_bolts_big": upgrade_values("upgrade_enemy_bolts", start=BIG / 2, step=BIG / 4, max=BIG),
    "enemy_bolts_negative": upgrade_values("upgrade_enemy_bolts", start=-1000, step=1, max=-990),
    "upgrade_million_levels": lambda doc: [u.update(start=0, step=1, max=1000000) for u in game(doc)["upgrades"]],
    # special abilities
    "ability_duration_big": abilities("duration", BIG),
    "ability_cooldown_zero": abilities("cooldown", 0),
    "ability_modifier_zero": abilities("modifier", 0),
    "ability_modifier_negative": abilities("modifier", -5),
    "ability_modifier_big": abilities("modifier", BIG),
    # segments
    "segments_huge_rows": structures(lambda s: [1, 0] * 500),
    "segments_one_tile": structures(lambda s: [1]),
    "segments_only_obstacles_and_a_spot": structures(lambda s: [2] * (len(s) - 1) + [1]),
    "segments_unknown_template": lambda doc: every(game(doc)["segments"][1:], "segment_id", 1000),
    "segments_template_int_max": lambda doc: every(game(doc)["segments"][1:], "segment_id", INT_MAX),
    "segments_all_unlocked": lambda doc: every(game(doc)["segments"], "start_at_wave", 0),
    "segments_never_unlocked": combined(lambda doc: every(game(doc)["segments"][1:], "start_at_wave", INT_MAX),
                                        lambda doc: every(game(doc)["segments"][1:], "unlock_percent", 1)),
    "segments_unlock_at_zero_share": lambda doc: every(game(doc)["segments"], "unlock_percent", 0),
    "segments_thousands": lambda doc: game(doc).__setitem__(
        "segments", [copy.deepcopy(game(doc)["segments"][i % 3]) for i in range(4000)]),
    # texts
    "texts_brace_soup": translations(lambda t: t.update({k: v + " {{ }} {0 {x} }{" for k, v in t.items()})),
    "texts_repeated_places": translations(lambda t: t.update(
        {k: v + "".join(v[v.find("{"):v.find("}") + 1] for _ in range(500)) if "{" in v and "}" in v else v
         for k, v in t.items()})),
    "texts_format_specs": translations(lambda t: t.update(
        {k: v.replace("{0}", "{0:N99999}").replace("{1}", "{1,-99999}") for k, v in t.items()})),
    "texts_long": translations(lambda t: t.update({k: v * 40 for k, v in list(t.items())[:40]})),
    "texts_missing_language_table": lambda doc: game(doc)["translations"].pop("de"),
}

RANDOM_VALUES = [0, -1, 0.5, 1e-30, 1e6, BIG, -BIG, INT_MAX, INT_MIN, 2, 1, 100000]


def numeric_leaves(node, path=()):
    if isinstance(node, bool):
        return
    if isinstance(node, (int, float)):
        yield path
        return
    if isinstance(node, dict):
        for key, value in node.items():
            if key != "translations":
                yield from numeric_leaves(value, path + (key,))
    elif isinstance(node, list):
        for i, value in enumerate(node):
            yield from numeric_leaves(value, path + (i,))


def set_path(doc, path, value):
    node = doc
    for key in path[:-1]:
        node = node[key]
    node[path[-1]] = value


def random_case(rng, base):
    leaves = list(numeric_leaves(base["game_data"], ("game_data",)))
    chosen = [rng.choice(leaves) for _ in range(rng.randint(1, 4))]
    values = [rng.choice(RANDOM_VALUES) for _ in chosen]

    def mutate(doc):
        for path, value in zip(chosen, values):
            set_path(doc, path, value)
    return mutate


def run(program, folder, seconds, timeout, extra=()):
    args = [program, "--headless", "--autoplay", "--seconds", str(seconds), "--seed", "7",
            "--data-dir", folder, "--report", os.path.join(folder, "report.json"),
            "--dump-scene", os.path.join(folder, "dump.json")] + list(extra)
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                              errors="replace")
    except subprocess.TimeoutExpired:
        return None, "", "hang: no end within %d s" % timeout
    return done.returncode, done.stderr, None


def finite_and_sane(value, low=-1e30, high=1e30):
    return isinstance(value, (int, float)) and math.isfinite(value) and low <= value <= high


def absurdities(folder):
    found = []
    try:
        with open(os.path.join(folder, "dump.json")) as f:
            dump = json.load(f)
    except (OSError, ValueError) as error:
        return ["no readable scene dump (%s)" % error]
    for currency, amount in dump.get("wallet", {}).items():
        if not finite_and_sane(amount, 0, 1e30):
            found.append("wallet %s is %r" % (currency, amount))
    for building in dump.get("buildings", []):
        for key in ("health", "maxHealth"):
            if not finite_and_sane(building.get(key, 0), -1e30, 1e30):
                found.append("building %s %s is %r" % (building.get("slot"), key, building.get(key)))
    for enemy in dump.get("enemies", []):
        for key, value in enemy.items():
            if isinstance(value, float) and not math.isfinite(value):
                found.append("enemy %s is %r" % (key, value))
                break
    if len(dump.get("workers", [])) > 10000:
        found.append("%d workers" % len(dump["workers"]))
    return found


SANITIZER_MARKS = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "Assertion", "terminate called")


def summary(folder):
    try:
        with open(os.path.join(folder, "report.json")) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return "no report"
    return "%(waves_completed)s waves, %(kills)s kills, %(game_overs)s game overs, %(wall_seconds).1f s" % report


def judge(name, doc_text, program, out, seconds, timeout, save_game):
    problems = []
    played = ""
    checked = subprocess.run([program, "--check-data", os.path.join(out, name + ".json")],
                             capture_output=True, text=True, errors="replace")
    accepted = checked.returncode == 0
    for with_save in (False, True):
        folder = tempfile.mkdtemp(prefix=name + "-", dir=out)
        with open(os.path.join(folder, "data.json"), "w") as f:
            f.write(doc_text)
        if with_save:
            shutil.copy(save_game, os.path.join(folder, "morvale.dat"))
        label = "over a save" if with_save else "new player"
        rc, stderr, hang = run(program, folder, seconds, timeout)
        if hang:
            problems.append("%s: %s" % (label, hang))
            continue
        refused = "cached game data is refused" in stderr
        if accepted == refused:
            problems.append("%s: --check-data %s it, the game %s it" % (
                label, "accepts" if accepted else "refuses", "refuses" if refused else "plays"))
        if rc != 0:
            problems.append("%s: exit status %d: %s" % (label, rc, stderr.strip()[-600:]))
        marks = [line for line in stderr.splitlines() if any(m in line for m in SANITIZER_MARKS)]
        if marks:
            problems.append("%s: %s" % (label, "; ".join(marks[:3])))
        problems += ["%s: %s" % (label, a) for a in absurdities(folder)]
        if not with_save:
            played = summary(folder)
        # The save game must carry on under the built-in document.
        os.remove(os.path.join(folder, "data.json"))
        rc, stderr, hang = run(program, folder, 5, timeout)
        if hang or rc != 0 or "could not be read" in stderr:
            problems.append("%s: the save game does not carry on: %s" % (label, hang or stderr.strip()[-300:]))
        else:
            problems += ["%s, afterwards: %s" % (label, a) for a in absurdities(folder)]
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)
    return accepted, problems, played


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--out", default="/tmp/morvale-hostile")
    parser.add_argument("--only", default="", help="run the named cases whose name holds this text")
    parser.add_argument("--random", type=int, default=0, help="this many random mutations as well")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=int, default=600, help="simulated seconds per run")
    parser.add_argument("--timeout", type=int, default=120, help="wall seconds before a run counts as a hang")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    with open(os.path.join(ROOT, "assets", "data.json")) as f:
        base = json.load(f)
    os.makedirs(args.out, exist_ok=True)

    # A played game's save, for the runs over a save.
    save_folder = tempfile.mkdtemp(prefix="played-", dir=args.out)
    rc, stderr, hang = run(program, save_folder, 900, args.timeout)
    if hang or rc != 0:
        sys.exit("the built-in document does not play: %s" % (hang or stderr))
    save_game = os.path.join(save_folder, "morvale.dat")

    cases = [(n, m) for n, m in CASES.items() if args.only in n]
    rng = random.Random(args.seed)
    cases += [("random_%d" % i, random_case(rng, base)) for i in range(args.random)]

    failures = 0
    for name, mutate in cases:
        doc = copy.deepcopy(base)
        mutate(doc)
        text = json.dumps(doc)
        with open(os.path.join(args.out, name + ".json"), "w") as f:
            f.write(text)
        accepted, problems, played = judge(name, text, program, args.out, args.seconds, args.timeout, save_game)
        verdict = "FAIL" if problems else "ok"
        print("%-4s %-40s %-8s %s" % (verdict, name, "accepted" if accepted else "refused", played), flush=True)
        for problem in problems:
            print("       " + problem, flush=True)
        failures += bool(problems)
        if not problems:
            os.remove(os.path.join(args.out, name + ".json"))
    print("%d of %d cases failed" % (failures, len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
