#!/usr/bin/env python3
"""Writes the fight's content into assets/: the skeletal animations (armature/*.ExportJson), the
road maps (map/scene*_{1..4}.tmx), the fight layout (publish/ZhandoujiemianScene.json) and the
art manifest (art/fight.json) that tells the placeholder generator which sheets, frames and
tileset images to draw. Deterministic: the same script gives the same bytes, so the files can be
tuned here and regenerated.

    python3 tools/contentgen/contentgen.py [--assets DIR] [--check]

--check compares instead of writing and exits 1 when a file differs (for review).
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import anims  # noqa: E402
import english  # noqa: E402
import hub_layout  # noqa: E402
import layout  # noqa: E402
import maps  # noqa: E402
import start_layout  # noqa: E402
import upgrade_layouts  # noqa: E402
import stage_layouts  # noqa: E402

HUD_SHEET = "ui_zhandou_hud.plist"  # beside the animations; loaded with "fadazhao"
# Animations whose sheets other manifests draw (art/preload.json: the three-file textures of the
# loading lists, from the animation files' frames; art/panels.json: the reward and button art).
SHEETS_ELSEWHERE = {"beginner", "ui_caozuochenggong", "ui_guangdian", "ui_zhucaidan_biaoti", "ui_Biaotichuzi",
                    "ui_star", "ani_guangxiao"}


def dump(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def build():
    files = {}
    sheets = []
    for a in anims.all_animations():
        sheet = a.pop("sheet")
        name = a["name"]
        if name == "fadazhao":
            # The fight's HUD frames ride along with the skill-start animation, which every
            # fight and the tutorial preload, so the layout finds them in the frame cache.
            a["textures"].append(HUD_SHEET)
        files["armature/%s.ExportJson" % name] = dump(a)
        if name in SHEETS_ELSEWHERE:
            continue
        sheets.append({"sheet": "armature/%s0.plist" % name, "image": "armature/%s0.png" % name, "frames": sheet})
    hud = [anims.frame(n, w, h, k, l, c) for (n, w, h, k, l, c) in layout.HUD_FRAMES]
    sheets.append({"sheet": "armature/" + HUD_SHEET, "image": "armature/ui_zhandou_hud.png", "frames": hud})
    images = []
    for n in maps.all_maps():
        f, im = maps.maps_for(n)
        files.update(f)
        images += im
    files["publish/ZhandoujiemianScene.json"] = dump(layout.fight_layout())
    manifest = {
        "comment": "Made by tools/contentgen (do not edit by hand): the sheets of the fight's animations "
                   "(armature/<name>0.plist, including every skin frame vantor_moto_<image><suffix>), the HUD "
                   "frames (armature/ui_zhandou_hud.plist, listed in fadazhao.ExportJson) and the road maps' "
                   "tileset images.",
        "sheets": sheets,
        "images": images,
    }
    files["art/fight.json"] = dump(manifest)
    files.update(start_layout.build(dump))
    files.update(stage_layouts.build(dump))
    files.update(hub_layout.build(dump))
    files.update(upgrade_layouts.build(dump))
    for rel in [r for r in files if r.startswith("art/")]:
        files[rel] = dump(with_english_labels(json.loads(files[rel]), rel))
    return files


# Kinds whose label is drawn into the picture (on the others it only picks a pictogram).
DRAWN_LABEL_KINDS = ("button", "text", "background")


def with_english_labels(manifest, where):
    """Every entry whose label is drawn and Chinese gets its "label_en" beside it."""
    def visit(o):
        if isinstance(o, dict):
            label = o.get("label")
            if isinstance(label, str) and o.get("kind") in DRAWN_LABEL_KINDS and english.needs_english(label):
                out = {}
                for k, v in o.items():
                    if k != "label_en":
                        out[k] = v
                    if k == "label":
                        out["label_en"] = english.english(label, where)
                o = out
            return {k: visit(v) for k, v in o.items()}
        if isinstance(o, list):
            return [visit(v) for v in o]
        return o
    return visit(manifest)


def layout_texts(layout, where):
    """The English overlay of a layout: widget name -> English text, for every Chinese text."""
    out = {}

    def visit(o):
        if isinstance(o, dict):
            text, name = o.get("text"), o.get("name")
            if isinstance(text, str) and isinstance(name, str) and english.needs_english(text):
                by_widget = english.BY_WIDGET.get((where, name))
                out[name] = english.checked(by_widget, where) if by_widget else english.english(text, where + " " + name)
            for v in o.values():
                visit(v)
        elif isinstance(o, list):
            for v in o:
                visit(v)
    visit(layout)
    return dict(sorted(out.items()))


def english_overlays(files, assets):
    """The English overlays of every layout (written here or by hand) and the check of the hand-
    written manifests' English labels, which are edited in place."""
    out, problems = {}, []
    publish = os.path.join(assets, "publish")
    for name in sorted(os.listdir(publish)):
        if not name.endswith(".json"):
            continue
        rel = "publish/" + name
        if rel in files:
            layout = json.loads(files[rel])
        else:
            with open(os.path.join(publish, name), encoding="utf-8") as f:
                layout = json.load(f)
        out["en/" + rel] = dump(layout_texts(layout, rel))
    art = os.path.join(assets, "art")
    for name in sorted(os.listdir(art)):
        rel = "art/" + name
        if not name.endswith(".json") or rel in files:
            continue
        with open(os.path.join(art, name), encoding="utf-8") as f:
            manifest = json.load(f)
        if with_english_labels(manifest, rel) != manifest:
            problems.append(rel + ": a drawn Chinese label lacks its \"label_en\" or it differs from english.py")
    return out, problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    differ = 0
    files = build()
    overlays, problems = english_overlays(files, args.assets)
    files.update(overlays)
    for p in problems:
        print("differs:", p)
        differ += 1
    for rel, text in sorted(files.items()):
        path = os.path.join(args.assets, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            print("differs:", rel)
            differ += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
        print("wrote", rel)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
