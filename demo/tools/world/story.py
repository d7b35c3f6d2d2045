"""Every spoken line of the demo, by dialog number, in the order they are read.

A line is (speaker, text).  The speaker picks the voice; "pause:N" is a silent line of N
seconds (written "+N" in Lang.txt) whose text is shown as a stage direction.  A text of
"." is spoken without a subtitle (video narration only).  Voices are written to
DIALOG/d<dialog>_<line>.dat by audio.py.
"""

NARRATOR, MAREN, TOBIAS, FERRYMAN = "narrator", "maren", "tobias", "ferryman"

DIALOGS = {
    # 90000: the intro video
    900: [
        (NARRATOR, "Gull Rock. A scrap of granite at the edge of the charts."),
        (NARRATOR, "For sixty years its lamp has guided the boats home through the fog."),
        (NARRATOR, "Tonight, for the first time, the lamp is dark."),
        (NARRATOR, "And the last ferry of the day is bringing a stranger."),
    ],
    # 90500: aboard the ferry, where a new game starts
    905: [
        (FERRYMAN, "That's Gull Rock, miss. Strange. The light should be burning by now."),
        (MAREN, "I'm Maren. I'm here to survey the island for the new charts."),
        (FERRYMAN, "Then you'll meet old Tobias, the keeper. Mind the rain. I won't wait."),
        ("pause:2", "(The ferry bumps against the jetty.)"),
    ],
    # 90600: the help scene
    906: [
        (NARRATOR, "Tap the ground and Maren walks there. Tap people and things to use them."),
        (NARRATOR, "The tab at the top right opens your bag. Drag an object onto the scene to use it."),
        (NARRATOR, "The eye in the bag points out doors, objects and people. Release it on an object to read about it."),
        (NARRATOR, "Tap anywhere to go back to the menu."),
    ],
    # 10300: the top of the tower
    1011: [
        (MAREN, "The lighthouse. Not a glimmer up there."),
    ],
    1012: [
        (MAREN, "A tin of matches. Someone left it on the crate. They might come in handy."),
    ],
    # 10200: Tobias in the yard
    2001: [
        (TOBIAS, "A visitor, on a night like this? You're soaked to the bone, girl."),
        (MAREN, "Maren Holt, from the survey office. Your lamp is out, Mister..."),
        (TOBIAS, "Tobias. Just Tobias. Go inside and put on something dry first. My daughter's things are by the fire."),
    ],
    2010: [
        (MAREN, "Why is the lamp dark?"),
        (TOBIAS, "The reservoir ran dry and I fell on the stairs carrying the can. My arm's no good now."),
        (TOBIAS, "There's oil in the storehouse. The lamp needs filling, and then a flame to light the wick."),
    ],
    2020: [
        (MAREN, "Is a ship expected tonight?"),
        (TOBIAS, "The Heron brings our supplies. She'll be feeling her way past the reef within the hour."),
        (TOBIAS, "Without the light she'll be on the rocks."),
    ],
    2030: [
        (MAREN, "Can you let me into the lighthouse?"),
        (TOBIAS, "The key is on my ring with twenty others, and I can't tell them apart without my spectacles."),
        (TOBIAS, "I had them in the storehouse this morning, I'm sure of it."),
    ],
    2040: [
        (MAREN, "I found your spectacles on the shelf."),
        (TOBIAS, "Bless you! Well, don't stand there waving them about, girl. Hand them over."),
    ],
    2041: [  # after she has given them to him (dropped on him)
        (MAREN, "Here you are."),
        (TOBIAS, "Ah, that's better. Now then... this one. The big brass key with the red tag. That's the tower."),
    ],
    2050: [  # topic 5: the key, once she carries it
        (MAREN, "Anything I should know about the tower?"),
        (TOBIAS, "The lock is stiff, so give the key a good turn. And count the stairs. It helps."),
    ],
    2099: [
        (MAREN, "I'll see what I can do."),
        (TOBIAS, "Mind the wet rocks, Maren."),
    ],
    # 10300: the tower door
    3001: [  # before Tobias gave her the key
        (MAREN, "Locked. Tobias must have the key."),
    ],
    3002: [  # carrying the key
        (MAREN, "Locked. The brass key with the red tag should fit."),
    ],
    3003: [  # the key dropped on the door, once she stands at it
        ("pause:1", "(The key turns in the stiff lock.)"),
    ],
    # 10410: the shelf close-up
    4101: [
        (MAREN, "Pickled herring. Tempting, but no."),
    ],
    # 10450: the stairs video
    4501: [
        (MAREN, "Eighty-nine... ninety... ninety-one..."),
        (MAREN, "Who builds a staircase this long?"),
    ],
    # 10500: changing in the cottage
    5001: [
        ("pause:2", "(Maren changes behind the screen.)"),
        (MAREN, "Dry wool and warm socks. I feel human again."),
    ],
    # 10600: the lamp room
    6001: [
        (MAREN, "The reservoir is bone dry. It needs oil."),
    ],
    6002: [
        (MAREN, "The reservoir is full. Now it needs a flame."),
    ],
    6003: [  # the oil dropped on the lamp, once she stands beside it
        ("pause:2", "(Maren fills the reservoir.)"),
        (MAREN, "Full to the brim. The wick is soaking it up."),
    ],
    # 10800: the ending video
    8001: [
        (NARRATOR, "The beam swept out across the water, as it had for sixty years."),
        (NARRATOR, "Out in the dark, the Heron turned her bow and found the channel home."),
        (MAREN, "Well, Gull Rock. I think I'll put you on the map."),
    ],
    # help pages
    9101: [
        (MAREN, "Survey journal, entry one. Gull Rock, evening. The lamp is dark and the keeper is hurt."),
        (MAREN, "The tower, the cottage, the storehouse and the jetty. Small enough to walk round in ten minutes."),
    ],
    9501: [
        (MAREN, "Tobias's spectacles. The lenses are as thick as bottle ends."),
    ],
}


def voice_name(dialog, index):
    return "d%04u_%02u" % (dialog, index + 1)
