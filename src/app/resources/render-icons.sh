#!/usr/bin/env bash
# Renders the application icon's PNGs from tarnwick.svg. Run by hand after changing the picture and
# commit the results: the build uses the PNGs and needs no SVG renderer.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" tarnwick.svg --output "tarnwick-$size.png"
done
