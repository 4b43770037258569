#!/usr/bin/python3
"""Checks the files the fits tests write when VEX_FITS_OUT names a folder: fitsverify must report no error and
astropy must read every header card, and the edited headers keep their data (a 10 x 4 16-bit frame whose raw bytes
count 0, 1, 2, ...); the write_*.fits files are the frames the converter table wrote.

    mkdir -p /tmp/fitsout && VEX_FITS_OUT=/tmp/fitsout build/fits/fits_tests && /usr/bin/python3 check_written.py /tmp/fitsout
"""
import pathlib
import subprocess
import sys
import numpy as np
from astropy.io import fits

folder = pathlib.Path(sys.argv[1])
expected = np.frombuffer(bytes(range(80)), dtype='>i2').reshape((4, 10))
files = sorted(folder.glob('*.fits'))
if not any(p.name == 'made.fits' for p in files):
    sys.exit('no made.fits in %s: the tests wrote nothing' % folder)
bad = 0
for path in files:
    out = subprocess.run(['fitsverify', '-q', '-e', str(path)], capture_output=True, text=True)
    ok = 'OK' in out.stdout
    with fits.open(path, do_not_scale_image_data=True) as h:
        h.verify('exception')
        hdr = h[0].header
        data = h[0].data
        cards = len(hdr.cards)
        if path.name in ('made.fits', 'grown.fits', 'shrunk.fits', 'edited.fits', 'kinds.fits'):
            ok = ok and data.shape == (4, 10) and np.array_equal(data, expected)
    print('%-16s fitsverify %s, astropy %d cards, data %s' % (path.name, out.stdout.strip() or out.stderr.strip(),
                                                            cards, data.shape))
    bad += not ok
sys.exit(1 if bad else 0)
