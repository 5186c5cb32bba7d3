{
  "creator": "Ableton Live 12.1.5",
  "toyTracks": [
    {"name": "Bass", "notes": "C G Am F", "plugins": [{"name": "Toy Synth", "data": "warm"}]},
    {"name": "Drums", "notes": "four on the floor", "samples": ["Samples/kick.wav"]}
  ]
}
