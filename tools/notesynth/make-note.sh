#!/bin/sh
# Makes one note sample: synthesises it, encodes it to MP3 and drops the
# intermediate WAV. One shell runs the steps since starting processes is most
# of the work.
#   make-note.sh <notesynth> <a4> <together> <voice> <note> <tmp.wav> <lame> <out.mp3>
set -e
"$1" --a4 "$2" --together "$3" "$4" "$5" "$6"
# lame writes the encoder's delay and padding into the file's tag; the media
# back end strips both, so the note sounds from the first decoded sample.
"$7" --quiet --noreplaygain -m m -q 2 -b 128 "$6" "$8"
rm -f "$6"
