"""The road maps: four orthogonal TMX layers per map number (sky, remote layer, far buildings,
road), one whole picture each, in CSV."""

TILE = 32
ROAD_FIRST_ROW = 7  # the road picture's top row in every map (rows counted from the top)
# map number -> (name shown on the sky, sky, hills, tiles tint)
SCENES = {
    1: ("城郊公路", "#5A8CD2", "#4C9A50", "#A07050"),
    2: ("旧港码头", "#4070A0", "#5A7A8A", "#6A6A80"),
    3: ("马戏团废墟", "#A06A8A", "#8A5A3A", "#B04040"),
    4: ("毒藤植物园", "#5A8A5A", "#2E7A2E", "#507040"),
    5: ("霓虹游乐场", "#3A2A6A", "#6A3A8A", "#C040A0"),
    6: ("军火大厦", "#5A5A6A", "#4A4A4A", "#707890"),
    11: ("新手教学", "#6AA0E0", "#60B060", "#C09060"),
}



def tmx(width, height, tileset_name, image, image_w, image_h, layer_name, gids):
    rows = []
    for r in range(height):
        rows.append(",".join(str(g) for g in gids[r * width:(r + 1) * width]))
    data = ",\n".join(rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="%d" tileheight="%d">\n'
            ' <tileset firstgid="1" name="%s" tilewidth="%d" tileheight="%d">\n'
            '  <image source="%s" width="%d" height="%d"/>\n'
            ' </tileset>\n'
            ' <layer name="%s" width="%d" height="%d">\n'
            '  <data encoding="csv">\n%s\n  </data>\n'
            ' </layer>\n'
            '</map>\n') % (width, height, TILE, TILE, tileset_name, TILE, TILE, image, image_w, image_h,
                           layer_name, width, height, data)


def picture_gids(width, height, first_row, rows):
    """A whole picture `rows` tiles high laid over the map from `first_row` down: every cell
    shows its own tile, so the picture repeats seamlessly from one copy of the map to the next."""
    g = [0] * (width * height)
    for r in range(rows):
        for c in range(width):
            g[(first_row + r) * width + c] = r * width + c + 1
    return g


# Scenes that borrow another scene's pictures (the tutorial rides the suburban road).
ART_OF = {11: 1}
# Night roads: map number -> the day scene whose pictures they show under a night tint (tasks
# whose names say night ride them: 1-4 "夜路追击" and 2-1 "码头夜雾", setting/task.xml).
NIGHT_OF = {21: 1, 22: 2}
NIGHT_SKY_TINT = "#2E3A78"    # the sky turns deep blue, its sun a pale moon
NIGHT_LAND_TINT = "#5462A6"   # buildings and road keep their shapes, in blue shadow


def all_maps():
    return sorted(SCENES) + sorted(NIGHT_OF)


def maps_for(n):
    """Returns {file: text} for map n and the manifest entries of its layer pictures. Each layer
    is one picture drawn from an SVG source (art/svg/map/<picture>.svg): the sky (800 x 480,
    drawn once), the remote layer and the far buildings (1280 x 224, above the road) and the
    road with its pavement (1280 x 256); the three 1280-wide pictures tile across the road."""
    day = NIGHT_OF.get(n)
    name, sky, hills, tint = SCENES[day or n]
    art = ART_OF.get(n, n)
    files, images = {}, []
    sky_img = "scene%d_1.png" % art
    # The sky's rows below row 7 lie under the road picture, which is opaque to the last pixel:
    # they are left empty, so that no frame paints half a screen only to paint over it.
    sky_gids = [g if g <= 25 * ROAD_FIRST_ROW else 0 for g in range(1, 25 * 15 + 1)]
    files["map/scene%d_1.tmx" % n] = tmx(25, 15, "sky", sky_img, 800, 480, "sky", sky_gids)
    remote_img = "scene%d_2.png" % art
    files["map/scene%d_2.tmx" % n] = tmx(40, 15, "hills", remote_img, 1280, 224, "hills", picture_gids(40, 15, 0, 7))
    far_img = "scene%d_3.png" % art
    files["map/scene%d_3.tmx" % n] = tmx(40, 15, "buildings", far_img, 1280, 224, "buildings",
                                         picture_gids(40, 15, 0, 7))
    # The road: a full-height layer of 40 x 15 tiles (1280 x 480), empty above, pavement on
    # row 7, road below; the drivable band (up to 0.46 x 480 = 221) lies on the road rows. Its
    # height places the task title near the top of the screen (0.9375 x the road map's height).
    road_img = "scene%d_4.png" % art
    files["map/scene%d_4.tmx" % n] = tmx(40, 15, "road", road_img, 1280, 256, "road",
                                         picture_gids(40, 15, ROAD_FIRST_ROW, 8))
    if art == n:
        pictures = [(sky_img, 800, 480, "background", sky), (remote_img, 1280, 224, "skyline", hills),
                    (far_img, 1280, 224, "skyline", tint), (road_img, 1280, 256, "road", tint)]
        for layer, (img, w, h, kind, col) in enumerate(pictures):
            entry = {"path": "map/" + img, "w": w, "h": h, "kind": kind, "color": col}
            if day:
                entry["source"] = "map/scene%d_%d" % (day, layer + 1)
                entry["tint"] = NIGHT_SKY_TINT if layer == 0 else NIGHT_LAND_TINT
            images.append(entry)
    return files, images
