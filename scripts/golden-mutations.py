#!/usr/bin/env python3
"""Shows that the golden traces catch a lost rounding: each mutant of model/Lake.cpp keeps one
value of the day step in extended precision where the game rounds it to float (a few round once
more, or compute in double, instead), and tst_golden should fail on it. Run by hand:

    scripts/golden-mutations.py

It works on a copy of the source tree in a temporary folder, so the tree itself is never changed,
and prints one line per mutant with the number of traces that caught it. A mutant that no golden
trace catches is played against 500 random strategies: when none of their traces changes either,
the rounding it removes makes no difference to any game seen (the value is exact, or the next
rounding always lands the same), and the mutant is listed as equivalent. Exit status 1 when a
mutant changes some random game but no golden trace."""

import os
import shutil
import subprocess
import sys
import tempfile

# (name, then pairs of a text in model/Lake.cpp and its replacement). Each text stands exactly once
# in the file.
MUTANTS = [
    ("MixIn: the sum kept extended",
     "const float sum = Store(static_cast<ext>(V) * C + static_cast<ext>(v) * c);",
     "const ext sum = static_cast<ext>(V) * C + static_cast<ext>(v) * c;"),
    ("Displace: the rest kept extended",
     "const float rest = Store(static_cast<ext>(V) * C - static_cast<ext>(v) * C);",
     "const ext rest = static_cast<ext>(V) * C - static_cast<ext>(v) * C;"),
    ("GardenDraw kept extended",
     "const float GardenDraw = Store(",
     "const ext GardenDraw = ("),
    ("Evaporation kept extended",
     "const float Evaporation =\n        Store(",
     "const ext Evaporation =\n        ("),
    ("LevelChange used unrounded for the level",
     "    g.LevelChange = Store(static_cast<ext>(RainInflow) - GardenDraw - Evaporation + pumped);\n"
     "    g.WaterLevel = Store(LevelPerM3 * g.LevelChange + g.WaterLevel);",
     "    const ext change = static_cast<ext>(RainInflow) - GardenDraw - Evaporation + pumped;\n"
     "    g.LevelChange = Store(change);\n"
     "    g.WaterLevel = Store(LevelPerM3 * change + g.WaterLevel);"),
    ("the level's rise rounded to float before it is added",
     "    g.WaterLevel = Store(LevelPerM3 * g.LevelChange + g.WaterLevel);",
     "    g.WaterLevel = Store(static_cast<ext>(Store(LevelPerM3 * g.LevelChange)) + g.WaterLevel);"),
    ("metres per m3 as a double constant",
     "constexpr ext LevelPerM3 = 1.0L / 60000.0L;",
     "constexpr ext LevelPerM3 = 1.0 / 60000.0;"),
    ("one third as a double constant",
     "constexpr ext OneThird = 1.0L / 3.0L;",
     "constexpr ext OneThird = 1.0 / 3.0;"),
    ("OxygenSaturation kept extended",
     "const float OxygenSaturation = Store(static_cast<ext>(300000.0f) / airByPressure);",
     "const ext OxygenSaturation = static_cast<ext>(300000.0f) / airByPressure;"),
    ("decay e kept extended",
     "const float e = Store(0.01L * Z[i].Organic);",
     "const ext e = 0.01L * Z[i].Organic;"),
    ("PumpTransfer kept extended",
     "const float PumpTransfer = Store(static_cast<ext>(pumpedToday) * 0.00025L);",
     "const ext PumpTransfer = static_cast<ext>(pumpedToday) * 0.00025L;"),
    ("zone 2 share s kept extended",
     "float s = Store(static_cast<ext>(PumpTransfer) * 0.5f);\n"
     "    Z[1].Organic = Store(static_cast<ext>(s) + Z[1].Organic);",
     "ext s2 = static_cast<ext>(PumpTransfer) * 0.5f;\n"
     "    Z[1].Organic = Store(s2 + Z[1].Organic);\n    float s;"),
    ("zone 3 share s kept extended",
     "    s = Store(OneThird * PumpTransfer);\n"
     "    Z[2].Organic = Store(static_cast<ext>(s) + Z[2].Organic);",
     "    const ext s3 = OneThird * PumpTransfer;\n"
     "    (void)s;\n"
     "    Z[2].Organic = Store(s3 + Z[2].Organic);"),
    ("Oxidation kept extended",
     "const float Oxidation =\n            Store(",
     "const ext Oxidation =\n            ("),
    ("zone 1's organic matter after decay kept extended into the pump transfer",
     "        const float e = Store(0.01L * Z[i].Organic);\n",
     "        const float e = Store(0.01L * Z[i].Organic);\n"
     "        if (i == 0) organic1 = static_cast<ext>(Z[i].Organic) - e;\n",
     "    Z[0].Organic = Store(static_cast<ext>(Z[0].Organic) - PumpTransfer);",
     "    Z[0].Organic = Store(organic1 - PumpTransfer);",
     "    // Organic matter: half the period's waste water each day, decay, transfer by the pumps.\n",
     "    // Organic matter: half the period's waste water each day, decay, transfer by the pumps.\n"
     "    ext organic1 = 0;\n"),
    ("FlowRatio kept extended",
     "const float FlowRatio = Store(static_cast<ext>(flow) * 0.00001L);",
     "const ext FlowRatio = static_cast<ext>(flow) * 0.00001L;"),
    ("InorganicWashout: the quotient kept extended",
     "float InorganicWashout = Store(static_cast<ext>(Z[0].Inorganic) / FlowRatio);\n"
     "    InorganicWashout = Store(static_cast<ext>(Z[0].Inorganic) - InorganicWashout);",
     "const ext quotient = static_cast<ext>(Z[0].Inorganic) / FlowRatio;\n"
     "    float InorganicWashout = Store(static_cast<ext>(Z[0].Inorganic) - quotient);"),
    ("InorganicWashout: the difference kept extended",
     "    InorganicWashout = Store(static_cast<ext>(Z[0].Inorganic) - InorganicWashout);\n"
     "    InorganicWashout = Store(static_cast<ext>(InorganicWashout) * 0.5f);",
     "    InorganicWashout = Store((static_cast<ext>(Z[0].Inorganic) - InorganicWashout) * 0.5f);"),
    ("InorganicWashoutOther kept extended",
     "const float InorganicWashoutOther =\n        Store(",
     "const ext InorganicWashoutOther =\n        ("),
]

RANDOM_GAMES = 500


def random_strategies(folder):
    """Seeded random strategies of 1 to 20 cycles within the decisions' ranges."""
    import random
    rng = random.Random(20240601)
    ranges = [(0, 5000), (0, 5000), (0, 10), (0, 10), (3, 10)]
    paths = []
    for n in range(RANDOM_GAMES):
        path = os.path.join(folder, f"s{n:04d}.txt")
        with open(path, "w") as f:
            for _ in range(rng.randint(1, 20)):
                f.write(" ".join(str(rng.randint(lo, hi)) for lo, hi in ranges) + "\n")
        paths.append(path)
    return paths


def traces(sim, paths):
    return [subprocess.run([sim, p], capture_output=True).stdout for p in paths]


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None).returncode


def main():
    top = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    work = tempfile.mkdtemp(prefix="tarnova-mutants-")
    try:
        src = os.path.join(work, "src")
        files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=top,
                               capture_output=True, text=True, check=True).stdout.split("\n")
        for f in filter(None, files):
            if not os.path.isfile(os.path.join(top, f)):
                continue
            os.makedirs(os.path.dirname(os.path.join(src, f)), exist_ok=True)
            shutil.copy2(os.path.join(top, f), os.path.join(src, f))
        build = os.path.join(work, "build")
        if run(["cmake", "-S", src, "-B", build, "-G", "Ninja",
                "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], work) != 0:
            sys.exit("golden-mutations: cmake failed")
        targets = ["--target", "tarnova-sim", "tst_golden"]
        if run(["cmake", "--build", build] + targets, work) != 0:
            sys.exit("golden-mutations: the unchanged tree does not build")
        golden = os.path.join(build, "tests", "tst_golden")
        if run([golden], work) != 0:
            sys.exit("golden-mutations: tst_golden fails on the unchanged tree")
        sim = os.path.join(build, "sim", "tarnova-sim")
        os.makedirs(os.path.join(work, "random"))
        strategies = random_strategies(os.path.join(work, "random"))
        expected = traces(sim, strategies)
        lake = os.path.join(src, "model", "Lake.cpp")
        original = open(lake, encoding="utf-8").read()
        survivors = 0
        for name, *changes in MUTANTS:
            mutant = original
            for old, new in zip(changes[::2], changes[1::2]):
                if original.count(old) != 1:
                    sys.exit(f"golden-mutations: '{name}': a text to change is not in Lake.cpp once")
                mutant = mutant.replace(old, new)
            open(lake, "w", encoding="utf-8").write(mutant)
            if run(["cmake", "--build", build] + targets, work) != 0:
                print(f"does not build  {name}")
                survivors += 1
                continue
            out = subprocess.run([golden], cwd=work, capture_output=True, text=True).stdout
            caught = out.count("FAIL!")
            if caught:
                print(f"caught by {caught} golden traces: {name}")
                continue
            changed = sum(a != b for a, b in zip(traces(sim, strategies), expected))
            if changed == 0:
                print(f"equivalent, no random game changes: {name}")
            else:
                print(f"SURVIVED, {changed} of {RANDOM_GAMES} random games change: {name}")
                survivors += 1
        open(lake, "w", encoding="utf-8").write(original)
        return 1 if survivors else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
