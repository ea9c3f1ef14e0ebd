#!/usr/bin/python3
"""Renders the tile faces the loading screen preloads (ids 1001-1015 and 2001-2004) and the
collection icons that re-skin faces inside levels (ids 3001-3175) from the Noto Color Emoji font
(SIL Open Font License) into assets/Assets/UITexture/level/icon/<id>.png.

Faces differ in outline as well as colour (fruit, animals, objects), so colour-blind players can
tell them apart. The level issue may restyle them; the ids and the folder stay.

    /usr/bin/python3 tools/art/make_tile_icons.py

Needs Debian's python3-cairo and fonts-noto-color-emoji.
"""
import os
import sys

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UITexture", "level", "icon")
SIZE = 128
FONT = "Noto Color Emoji"

# id -> face. 1001-1015 are the ordinary faces, 2001-2004 the collectibles.
FACES = {
    1001: "\U0001F34E",  # red apple
    1002: "\U0001F34C",  # banana
    1003: "\U0001F347",  # grapes
    1004: "\U0001F353",  # strawberry
    1005: "\U0001F34A",  # tangerine
    1006: "\U0001F352",  # cherries
    1007: "\U0001F349",  # watermelon
    1008: "\U0001F955",  # carrot
    1009: "\U0001F33B",  # sunflower
    1010: "\U0001F436",  # dog face
    1011: "\U0001F431",  # cat face
    1012: "\U0001F430",  # rabbit face
    1013: "\U0001F41F",  # fish
    1014: "\U0001F344",  # mushroom
    1015: "\U0001F514",  # bell
    2001: "\U0001F48E",  # gem
    2002: "\U0001F381",  # gift
    2003: "\U0001F451",  # crown
    2004: "\U0001F308",  # rainbow
}

# id -> face of the 175 collection icons a player gains every tenth level; they take the place
# of ordinary faces inside levels, so each keeps an outline of its own. The set was picked so
# that no two silhouettes (nor one against 1001-1015) overlap by more than about three quarters
# at 32 x 32; tests/src/difficulty checks that on the committed files.
COLLECTION = {
    3001: "\U0001F418",  # elephant
    3002: "\U0001F992",  # giraffe
    3003: "\U0001F422",  # turtle
    3004: "\U0001F40D",  # snake
    3005: "\U0001F419",  # octopus
    3006: "\U0001F980",  # crab
    3007: "\U0001F98B",  # butterfly
    3008: "\U0001F41D",  # honeybee
    3009: "\U0001F41E",  # lady beetle
    3010: "\U0001F427",  # penguin
    3011: "\U0001F986",  # duck
    3012: "\U0001F9A9",  # flamingo
    3013: "\U0001F99C",  # parrot
    3014: "\U0001F433",  # spouting whale
    3015: "\U0001F42C",  # dolphin
    3016: "\U0001F988",  # shark
    3017: "\U0001F40A",  # crocodile
    3018: "\U0001F996",  # t-rex
    3019: "\U0001F995",  # sauropod
    3020: "\U0001F409",  # dragon
    3021: "\U0001F984",  # unicorn
    3022: "\U0001F998",  # kangaroo
    3023: "\U0001F9A6",  # otter
    3024: "\U0001F9A8",  # skunk
    3025: "\U0001F42B",  # camel
    3026: "\U0001F999",  # llama
    3027: "\U0001F98F",  # rhinoceros
    3028: "\U0001F99B",  # hippopotamus
    3029: "\U0001F40E",  # horse
    3030: "\U0001F416",  # pig
    3031: "\U0001F410",  # goat
    3032: "\U0001F413",  # rooster
    3033: "\U0001F9A2",  # swan
    3034: "\U0001F987",  # bat
    3035: "\U0001F41C",  # ant
    3036: "\U0001F997",  # cricket
    3037: "\U0001F41B",  # bug
    3038: "\U0001F982",  # scorpion
    3039: "\U0001F99E",  # lobster
    3040: "\U0001F990",  # shrimp
    3041: "\U0001F991",  # squid
    3042: "\U0001F9AD",  # seal
    3043: "\U0001F9A4",  # dodo
    3044: "\U0001F9AB",  # beaver
    3045: "\U0001F9AC",  # bison
    3046: "\U0001F98E",  # lizard
    3047: "\U0001F401",  # mouse
    3048: "\U0001F98C",  # deer
    3049: "\U0001F404",  # cow
    3050: "\U0001F405",  # tiger
    3051: "\U0001F412",  # monkey
    3052: "\U0001F98D",  # gorilla
    3053: "\U0001F985",  # eagle
    3054: "\U0001F426",  # bird
    3055: "\U0001F346",  # eggplant
    3056: "\U0001F9C4",  # garlic
    3057: "\U0001F95C",  # peanuts
    3058: "\U0001F950",  # croissant
    3059: "\U0001F956",  # baguette
    3060: "\U0001F968",  # pretzel
    3061: "\U0001F357",  # poultry leg
    3062: "\U0001F35F",  # french fries
    3063: "\U0001F355",  # pizza
    3064: "\U0001F382",  # birthday cake
    3065: "\U0001F36B",  # chocolate bar
    3066: "\U0001F36C",  # candy
    3067: "\U0001F36D",  # lollipop
    3068: "\U0001F366",  # soft ice cream
    3069: "\U0001F37C",  # baby bottle
    3070: "\U00002615",  # hot beverage
    3071: "\U0001F9C3",  # beverage box
    3072: "\U0001F379",  # tropical drink
    3073: "\U0001F378",  # cocktail glass
    3074: "\U0001F364",  # fried shrimp
    3075: "\U0001F361",  # dango
    3076: "\U0001F95F",  # dumpling
    3077: "\U0001F3D3",  # ping pong
    3078: "\U0001F3F8",  # badminton
    3079: "\U0001FA81",  # kite
    3080: "\U0001F6F9",  # skateboard
    3081: "\U0001F3A3",  # fishing pole
    3082: "\U0001F3C6",  # trophy
    3083: "\U0001F947",  # medal
    3084: "\U0001F3B8",  # guitar
    3085: "\U0001F3BA",  # trumpet
    3086: "\U0001F3BB",  # violin
    3087: "\U0001F3B7",  # saxophone
    3088: "\U0001F3B9",  # musical keyboard
    3089: "\U0001F3A4",  # microphone
    3090: "\U0001F3A7",  # headphone
    3091: "\U0001F3A9",  # top hat
    3092: "\U0001F452",  # woman's hat
    3093: "\U0001F393",  # graduation cap
    3094: "\U0001F453",  # glasses
    3095: "\U0001F460",  # high-heeled shoe
    3096: "\U0001F45F",  # running shoe
    3097: "\U0001F462",  # boot
    3098: "\U0001F9E6",  # socks
    3099: "\U0001F9E4",  # gloves
    3100: "\U0001F9E3",  # scarf
    3101: "\U0001F457",  # dress
    3102: "\U0001F302",  # closed umbrella
    3103: "\U0000231B",  # hourglass
    3104: "\U0001F4F7",  # camera
    3105: "\U0001F52D",  # telescope
    3106: "\U0001F52C",  # microscope
    3107: "\U0001F526",  # flashlight
    3108: "\U0001F511",  # key
    3109: "\U0001F9F2",  # magnet
    3110: "\U0001F9EA",  # test tube
    3111: "\U0001FA93",  # axe
    3112: "\U0001F527",  # wrench
    3113: "\U0001F4CC",  # pushpin
    3114: "\U0001F4CE",  # paperclip
    3115: "\U0001F388",  # balloon
    3116: "\U0001F380",  # ribbon
    3117: "\U0001F384",  # christmas tree
    3118: "\U0001F9F8",  # teddy bear
    3119: "\U0001F9E9",  # puzzle piece
    3120: "\U0001FA84",  # magic wand
    3121: "\U0001F3A0",  # carousel horse
    3122: "\U0001F3A1",  # ferris wheel
    3123: "\U0001F6FC",  # roller skate
    3124: "\U0001F6B2",  # bicycle
    3125: "\U0001F6F4",  # kick scooter
    3126: "\U0001F697",  # automobile
    3127: "\U0001F682",  # locomotive
    3128: "\U0001F681",  # helicopter
    3129: "\U0001F680",  # rocket
    3130: "\U000026F5",  # sailboat
    3131: "\U00002693",  # anchor
    3132: "\U0001F6F8",  # flying saucer
    3133: "\U0001F69C",  # tractor
    3134: "\U0001F3F0",  # castle
    3135: "\U000026FA",  # tent
    3136: "\U0001F30B",  # volcano
    3137: "\U000026F2",  # fountain
    3138: "\U0001F335",  # cactus
    3139: "\U0001F334",  # palm tree
    3140: "\U0001F341",  # maple leaf
    3141: "\U0001F340",  # four leaf clover
    3142: "\U0001F337",  # tulip
    3143: "\U0001F339",  # rose
    3144: "\U0001FAB4",  # potted plant
    3145: "\U0001F319",  # crescent moon
    3146: "\U000026C4",  # snowman
    3147: "\U0001F30A",  # water wave
    3148: "\U000026C5",  # sun behind cloud
    3149: "\U00002614",  # umbrella with rain drops
    3150: "\U0001FA90",  # ringed planet
    3151: "\U0001F9B4",  # bone
    3152: "\U0001F9B7",  # tooth
    3153: "\U0001F3AD",  # performing arts
    3154: "\U0001F3FA",  # amphora
    3155: "\U0001F4B0",  # money bag
    3156: "\U0001F9F9",  # broom
    3157: "\U0001FA91",  # chair
    3158: "\U0001F6C1",  # bathtub
    3159: "\U0001F4EF",  # postal horn
    3160: "\U0001F4BB",  # laptop
    3161: "\U0001F9EE",  # abacus
    3162: "\U0001FA83",  # boomerang
    3163: "\U0001F3F9",  # bow and arrow
    3164: "\U0001FA9C",  # ladder
    3165: "\U0001F9EF",  # fire extinguisher
    3166: "\U0001F9F3",  # luggage
    3167: "\U0001F3AB",  # ticket
    3168: "\U0001F390",  # wind chime
    3169: "\U0001F38F",  # carp streamer
    3170: "\U0001F38B",  # tanabata tree
    3171: "\U0001FA94",  # diya lamp
    3172: "\U0001F38E",  # japanese dolls
    3173: "\U0001FA85",  # pinata
    3174: "\U0001FA97",  # accordion
    3175: "\U0001FA9B",  # screwdriver
}


def render(face, path):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    ctx = cairo.Context(surface)
    ctx.select_font_face(FONT)
    ctx.set_font_size(SIZE * 0.78)
    x_bearing, y_bearing, width, height, _, _ = ctx.text_extents(face)
    if width <= 0 or height <= 0:
        sys.exit("the emoji font has no glyph for U+%04X; install fonts-noto-color-emoji" % ord(face))
    ctx.move_to((SIZE - width) / 2 - x_bearing, (SIZE - height) / 2 - y_bearing)
    ctx.show_text(face)
    surface.flush()
    surface.write_to_png(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    faces = dict(FACES)
    faces.update(COLLECTION)
    if len(set(faces.values())) != len(faces):
        sys.exit("two ids share one face")
    for face_id, face in sorted(faces.items()):
        render(face, os.path.join(OUT, "%d.png" % face_id))
    print("wrote %d tile faces to %s" % (len(faces), OUT))


if __name__ == "__main__":
    main()
