#!/usr/bin/env python3
"""The helpers of tools/screenshots: scenarios made from the level file, and the frame of a moment
read from a headless run's trace, so that each picture is taken by the level's own names and
events, never by pixel positions or fixed times that a change of tuning would move.

  pictures.py restaurant LEVEL.json OUT.json
      writes the grown restaurant's scenario for that level; prints the number of its walks
  pictures.py frame TRACE.jsonl EVENT N [KEY=VALUE]
      prints the frame of the N-th (from 1) event EVENT (with that field, if given)
  pictures.py check-restaurant TRACE.jsonl
      fails, saying why, unless customers ate at three counters and a helper carried sushi
"""

import json
import sys
from pathlib import Path

# Fish of each kind in the hold (a drop-off holds six), and the seconds given to each drop-off:
# the walk there and the drop-off taking them as its table cooks.
FISH_PER_KITCHEN = 6
SECONDS_PER_DROP = 9.0
FIRST_WALK_AT = 0.5


def land_entries(level, kind):
    return [e for e in level["layout"] if e.get("kind") == kind and e.get("scene", "land") == "land"]


def fish_for_product(level, product):
    for name, fish in level["fish"].items():
        if fish.get("product") == product:
            return name
    return None


def restaurant(level):
    """Every payment field bought, every card at its maximum, the tutorial done, and a hold of fish
    for each kitchen's drop-off with a walk to each in turn, then back to the start: the kitchens
    cook and the helpers carry the sushi out to the customers."""
    # Some money on hand, as a player of the late game has.
    store = {"money": 2750}
    for field in land_entries(level, "paymentField"):
        store["purchase{}".format(field["saveId"])] = 1
    for step in range(len(level.get("tutorial", {}).get("steps", []))):
        store["tutorial_goal{}".format(step)] = 1
    store["underwater_tutorial"] = 1
    catcher = level["instance"]["catcher"]
    store["speed_level"] = catcher["speedMax"]
    store["capacity_level"] = catcher["capacityMax"]
    store["dive_level"] = catcher["diveMax"] - 1  # the card stops one below diveMax
    hold, walks, at = [], [], FIRST_WALK_AT
    for drop in land_entries(level, "stack"):
        fish = fish_for_product(level, drop.get("type")) if drop.get("backpack") else None
        if fish is None:
            continue
        hold += [fish] * FISH_PER_KITCHEN
        walks.append({"at": at, "walk_to": drop["name"]})
        at += SECONDS_PER_DROP
    spawn = land_entries(level, "spawn")[0]["name"]
    walks.append({"at": at, "walk_to": spawn})
    return {"seed": 1, "store": store, "hold": hold, "input": walks}


def events(trace):
    with open(trace) as lines:
        return [json.loads(line) for line in lines if line.strip()]


def frame(trace, name, count, field=None):
    key, _, value = field.partition("=") if field else (None, None, None)
    seen = 0
    for event in events(trace):
        if event["ev"] != name or (key and str(event.get(key)) != value):
            continue
        seen += 1
        if seen == count:
            return event["frame"]
    sys.exit("{}: {} \"{}\" event(s){} in the run, the picture needs {}".format(
        trace, seen, name, " with " + field if field else "", count))


def check_restaurant(trace):
    run = events(trace)
    served = {e["counter"] for e in run if e["ev"] == "customer.served"}
    carried = {e["name"] for e in run if e["ev"] == "helper.pickup"}
    if len(served) < 3 or not carried:
        sys.exit("{}: the grown restaurant is not at work: customers ate at {} counter(s) and {} "
                 "helper(s) carried sushi".format(trace, len(served), len(carried)))


def main(args):
    if len(args) == 3 and args[0] == "restaurant":
        level = json.loads(Path(args[1]).read_text())
        scenario = restaurant(level)
        Path(args[2]).write_text(json.dumps(scenario, indent=1) + "\n")
        print(len(scenario["input"]))
    elif len(args) in (4, 5) and args[0] == "frame":
        print(frame(args[1], args[2], int(args[3]), args[4] if len(args) == 5 else None))
    elif len(args) == 2 and args[0] == "check-restaurant":
        check_restaurant(args[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
