#!/usr/bin/python3
"""Builds the FITS fixtures of the fits tests and the tables of values astropy and numpy read from them.

Run with Debian's /usr/bin/python3 (python3-astropy, python3-numpy) from this folder; every file written is then
checked with fitsverify. Outputs: *.fits here, spectra.inc, headers.inc and converters.inc.
"""
import math
import subprocess
import numpy as np
from astropy.io import fits

np.random.seed(12)
LD = np.longdouble
INT64_MIN = -(2**63)
BE = {8: '>u1', 16: '>i2', 32: '>i4', 64: '>i8', -32: '>f4', -64: '>f8'}
OFFSET = {8: -128.0, 16: 32768.0, 32: 2147483648.0}
written = []


def fits_bytes(cards, data_bytes):
    """The header built by astropy's Header, the raw big-endian data padded to whole blocks."""
    h = fits.Header()
    for c in cards:
        h.append(c)
    text = h.tostring(padding=True).encode('ascii')
    pad = (-len(data_bytes)) % 2880
    return text + data_bytes + b'\0' * pad


def write(name, cards, data_bytes=b''):
    with open(name, 'wb') as f:
        f.write(fits_bytes(cards, data_bytes))
    written.append(name)


def core_cards(bitpix, shape, bscale=None, bzero=None):
    cards = [('SIMPLE', True, 'conforms to FITS standard'), ('BITPIX', bitpix, 'array data type'),
             ('NAXIS', len(shape), 'number of array dimensions')]
    for i, n in enumerate(reversed(shape)):
        cards.append(('NAXIS%d' % (i + 1), n))
    if bscale is not None:
        cards.append(('BSCALE', bscale))
        cards.append(('BZERO', bzero))
    return cards


def raw_values(bitpix, n):
    if bitpix == 8:
        base = [0, 1, 127, 128, 255]
        rest = np.random.randint(0, 256, n)
    elif bitpix == 16:
        base = [-32768, -1, 0, 1, 32767]
        rest = np.random.randint(-32768, 32768, n)
    elif bitpix == 32:
        base = [-2**31, -1, 0, 2**31 - 1, 16777217]
        rest = np.random.randint(-2**31, 2**31, n, dtype=np.int64)
    elif bitpix == 64:
        base = [-2**63, -1, 2**63 - 1, 2**53 + 1, 0]
        rest = np.random.randint(-2**62, 2**62, n, dtype=np.int64)
    elif bitpix == -32:
        base = [2.5, -0.5, 1e30, -3.25e-20, 0.1]
        rest = np.random.uniform(-1e4, 1e4, n)
    else:
        base = [2.5, -0.5, 1e300, -3.25e-200, 0.1]
        rest = np.random.uniform(-1e6, 1e6, n)
    v = list(base) + list(rest[:max(0, n - len(base))])
    return np.array(v[:n], dtype=object)


def ld_text(x):
    """A long double as text that from_chars reads back exactly."""
    if math.isnan(x):
        return 'nan'
    return np.format_float_scientific(LD(x), unique=True)


def f64_text(x):
    return 'nan' if math.isnan(x) else repr(float(x))


# ---------------------------------------------------------------- spectra
SCALINGS = {
    'plain': lambda b: (1.0, 0.0),
    'scaled': lambda b: (2.0, 10.0),
    'offset': lambda b: (1.0, OFFSET[b]) if b in OFFSET else (0.5, -3.25),
}
spectra = []
for naxis in (1, 2):
    for bitpix in (8, 16, 32, 64, -32, -64):
        for kind, sc in SCALINGS.items():
            bscale, bzero = sc(bitpix)
            n1 = 48
            shape = (n1,) if naxis == 1 else (2, n1)
            count = int(np.prod(shape))
            raw = np.array(list(raw_values(bitpix, count)), dtype=BE[bitpix]).reshape(shape)
            name = 'spectre_%d_%s%d_%s.fits' % (naxis, 'm' if bitpix < 0 else '', abs(bitpix), kind)
            cards = core_cards(bitpix, shape, bscale, bzero) + [
                ('CRVAL1', 400.0, 'first wavelength'), ('CDELT1', 0.5), ('CUNIT1', 'nm'),
                ('YUNITS', 'erg/cm2/s/um', 'flux unit')]
            write(name, cards, raw.tobytes())
            spectra.append((name, naxis, bitpix, bscale, bzero, shape))

# ---------------------------------------------------------------- special files
write('spectre_70000.fits', core_cards(8, (70000,)) + [('CRVAL1', 1.0), ('CDELT1', 1.0)],
      (np.arange(70000) % 251).astype('>u1').tobytes())
write('minmaxwave.fits', core_cards(16, (400,)) + [('CRVAL1', 1.0), ('CDELT1', 2.0), ('MINWAVE', 400.0),
                                                   ('MAXWAVE', 800.0), ('XUNITS', 'Angstrom')],
      np.arange(400).astype('>i2').tobytes())
# A cube in the primary, a spectrum-shaped image extension after it.
cube = fits_bytes(core_cards(16, (2, 3, 4)) + [('EXTEND', True)], np.arange(24).astype('>i2').tobytes())
ext = fits.ImageHDU(np.arange(10, dtype='>i2'))
with open('cube_then_image.fits', 'wb') as f:
    f.write(cube)
    f.write(ext.header.tostring(padding=True).encode('ascii'))
    data = ext.data.astype('>i2').tobytes()
    f.write(data + b'\0' * ((-len(data)) % 2880))
written.append('cube_then_image.fits')
write('cube_only.fits', core_cards(16, (2, 3, 4)), np.arange(24).astype('>i2').tobytes())

# ---------------------------------------------------------------- converter images (7 x 3)
conv = []
for bitpix in (8, 16, 32, 64, -32, -64):
    variants = [('plain', 1.0, 0.0), ('scaled', 2.0, 10.0)]
    if bitpix in OFFSET:
        variants.insert(1, ('offset', 1.0, OFFSET[bitpix]))
    raw = np.array(list(raw_values(bitpix, 21)), dtype=BE[bitpix]).reshape((3, 7))
    if bitpix in (-32, -64):
        raw.flat[5] = np.nan
        raw.flat[6] = np.inf
        raw.flat[7] = 3.5
        raw.flat[8] = 255.5
        raw.flat[9] = -1.0
        raw.flat[10] = 300.0
    if bitpix == 16:
        raw.flat[5] = 258
    for vname, bscale, bzero in variants:
        name = 'conv_%s%d_%s.fits' % ('m' if bitpix < 0 else '', abs(bitpix), vname)
        write(name, core_cards(bitpix, (3, 7), bscale, bzero), raw.tobytes())
        conv.append((name, bitpix, vname, bscale, bzero))

# ---------------------------------------------------------------- fitsverify
for name in written:
    out = subprocess.run(['fitsverify', '-q', '-e', name], capture_output=True, text=True)
    if 'OK' not in out.stdout:
        raise SystemExit('fitsverify refuses %s: %s %s' % (name, out.stdout, out.stderr))

# ---------------------------------------------------------------- tables
REPS = ['rep80f', 'rep64f', 'rep32f', 'rep08c', 'rep08u', 'rep16c', 'rep16u', 'rep32c', 'rep32u', 'rep64c']
REP_DTYPE = {'rep80f': np.longdouble, 'rep64f': np.float64, 'rep32f': np.float32, 'rep08c': np.int8,
             'rep08u': np.uint8, 'rep16c': np.int16, 'rep16u': np.uint16, 'rep32c': np.int32, 'rep32u': np.uint32,
             'rep64c': np.int64}


def narrow(x):
    """Nearest integer, ties to even; NaN, infinities and values outside int64 give -2^63."""
    x = LD(x)
    if not np.isfinite(x):
        return INT64_MIN
    r = np.rint(x)
    if not (r >= LD(-2**63) and r < LD(2**63)):
        return INT64_MIN
    return int(r)


def wrap(v, dtype):
    return np.array([v], dtype=np.int64).astype(dtype)[0] if dtype not in (np.float32, np.float64, np.longdouble) \
        else None


def to_rep(value, exact_int, rep):
    """value: python int when exact_int, else a longdouble."""
    dt = REP_DTYPE[rep]
    if dt in (np.float32, np.float64, np.longdouble):
        if exact_int:
            return np.array([value], dtype=np.int64).astype(dt)[0] if -2**63 <= value < 2**63 else dt(value)
        return dt(LD(value))
    iv = value if exact_int else narrow(value)
    return np.array([iv], dtype=np.int64).astype(dt)[0]


def rep_text(v, rep):
    dt = REP_DTYPE[rep]
    if dt == np.longdouble:
        return '"%s"' % ld_text(v)
    if dt in (np.float32, np.float64):
        return '"%s"' % (ld_text(LD(v)) if not math.isnan(v) else 'nan')
    return '"%d"' % int(v)


with open('spectra.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py from astropy %s and numpy %s: do not edit.\n' %
            (__import__('astropy').__version__, np.__version__))
    f.write('// file, naxis, bitpix, bscale, bzero, naxis1, naxis2, first row values (raw x bscale + bzero in 80 bits)\n')
    for name, naxis, bitpix, bscale, bzero, shape in spectra:
        with fits.open(name, do_not_scale_image_data=True) as h:
            hdr = h[0].header
            raw = h[0].data
            assert hdr['BITPIX'] == bitpix and hdr['BSCALE'] == bscale and hdr['BZERO'] == bzero
        # uint=False: astropy 5.2 fails to scale signed bytes (BITPIX 8, BZERO -128) in its unsigned mode.
        with fits.open(name, uint=False) as h:
            scaled = h[0].data
        # a stack of rows (flux, variance, masks): the spectrum is the first
        row = raw if naxis == 1 else raw[0]
        srow = scaled if naxis == 1 else scaled[0]
        ours = [np.float64(LD(int(r)) * LD(bscale) + LD(bzero)) if bitpix > 0 else
                np.float64(LD(r) * LD(bscale) + LD(bzero)) for r in row]
        # astropy scales in its own precision (float32 for small integers): ours agrees to one of its ulps.
        for o, s in zip(ours, srow):
            if not (math.isnan(o) and math.isnan(s)):
                assert abs(o - float(s)) <= np.spacing(np.abs(s).astype(s.dtype)) * 1.0001 or o == s, (name, o, s)
        f.write('{"%s", %d, %d, %r, %r, %d, %d, {%s}},\n' % (
            name, naxis, bitpix, bscale, bzero, shape[-1], 1 if naxis == 1 else shape[0],
            ', '.join('"%s"' % f64_text(o) for o in ours)))

with open('headers.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py: every card astropy reads, as (file, index, keyword, kind, value, '
            'comment).\n')
    files = [s[0] for s in spectra] + ['minmaxwave.fits', 'spectre_70000.fits']
    for name in files:
        with fits.open(name, do_not_scale_image_data=True) as h:
            for i, card in enumerate(h[0].header.cards):
                v = card.value
                if isinstance(v, bool):
                    kind, text = 'b', 'T' if v else 'F'
                elif isinstance(v, int):
                    kind, text = 'i', str(v)
                elif isinstance(v, float):
                    kind, text = 'f', repr(v)
                else:
                    kind, text = 's', v
                f.write('{"%s", %d, "%s", \'%s\', "%s", "%s"},\n' % (name, i, card.keyword, kind, text, card.comment))

with open('converters.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py: raw values by np.frombuffer, expected user values by numpy\n'
            '// (80-bit scaling, rint ties to even, two\'s complement wrap); scaled values checked against astropy.\n')
    f.write('// file, bitpix, variant, rep, 21 expected values in the order Data[x][y], x fastest\n')
    for name, bitpix, vname, bscale, bzero in conv:
        with open(name, 'rb') as fh:
            blob = fh.read()
        raw = np.frombuffer(blob[2880:2880 + 21 * abs(bitpix) // 8], dtype=BE[bitpix])
        with fits.open(name, uint=False) as h:
            astro = np.asarray(h[0].data, dtype=np.float64).ravel()
        for rep in REPS:
            vals = []
            for k, r in enumerate(raw):
                if vname == 'plain':
                    v = to_rep(int(r), True, rep) if bitpix > 0 else to_rep(LD(r), False, rep)
                elif vname == 'offset':
                    v = to_rep(int(r) + int(OFFSET[bitpix]), True, rep)
                else:
                    x = (LD(int(r)) if bitpix > 0 else LD(r)) * LD(bscale) + LD(bzero)
                    v = to_rep(x, False, rep)
                    if rep == 'rep64f' and bitpix != 64 and not math.isnan(astro[k]):
                        assert float(v) == astro[k] or abs(float(v) - astro[k]) <= abs(astro[k]) * 1.2e-7, (name, v, astro[k])
                vals.append(rep_text(v, rep))
        # the same file, every representation
            f.write('{"%s", %d, %d, %s, {%s}},\n' % (name, bitpix, ['plain', 'offset', 'scaled'].index(vname), rep,
                                                     ', '.join(vals)))


# ---------------------------------------------------------------- write direction
FLOAT_IN = [2.5, 3.5, -2.5, 40000.0, float('nan'), 300.0, -1.0, 255.5, 1e30, -0.0, 1e300]
def inputs(rep):
    dt = REP_DTYPE[rep]
    if dt in (np.float32, np.float64, np.longdouble):
        vals = FLOAT_IN if dt != np.float32 else FLOAT_IN[:-1]
        return [dt(v) for v in vals]
    info = np.iinfo(dt)
    return [dt(v) for v in sorted({int(info.min), -1 if info.min < 0 else 2, 0, 1, int(info.max), 127, 100 % (int(info.max) + 1)})]


def encode(bitpix, vname, bscale, bzero, v, rep):
    dt = REP_DTYPE[rep]
    is_int_rep = dt not in (np.float32, np.float64, np.longdouble)
    target = np.dtype(BE[bitpix])
    if vname == 'scaled':
        x = (LD(v) - LD(bzero)) / LD(bscale)
        if bitpix < 0:
            return np.array([x]).astype(LD).astype(target).tobytes()
        return np.array([narrow(x)], dtype=np.int64).astype(target).tobytes()
    if vname == 'offset':
        c = int(OFFSET[bitpix])
        i = (int(v) - c) if is_int_rep else narrow(LD(v) - LD(c))
        i = (i + 2**63) % 2**64 - 2**63
        return np.array([i], dtype=np.int64).astype(target).tobytes()
    if bitpix < 0:
        return np.array([v], dtype=dt).astype(target).tobytes()
    i = int(v) if is_int_rep else narrow(v)
    return np.array([i], dtype=np.int64).astype(target).tobytes()


with np.errstate(all='ignore'), open('writes.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py: values written from a representation and the big-endian bytes numpy\n'
            '// gives for them (astype of the narrowed value, then tobytes). bitpix, variant, bscale, bzero, rep, pairs.\n')
    for bitpix in (8, 16, 32, 64, -32, -64):
        variants = [('plain', 1.0, 0.0), ('scaled', 2.0, 10.0)]
        if bitpix in OFFSET:
            variants.insert(1, ('offset', 1.0, OFFSET[bitpix]))
        for vname, bscale, bzero in variants:
            for rep in REPS:
                pairs = ['{%s, "%s"}' % (rep_text(v, rep), encode(bitpix, vname, bscale, bzero, v, rep).hex())
                         for v in inputs(rep)]
                f.write('{%d, %d, %r, %r, %s, {%s}},\n' % (bitpix, ['plain', 'offset', 'scaled'].index(vname),
                                                          bscale, bzero, rep, ', '.join(pairs)))

# ---------------------------------------------------------------- angles and dates
from astropy.coordinates import Angle
import astropy.units as u
import datetime
with open('values.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py: angles by astropy.coordinates.Angle (degrees), dates by datetime.\n')
    f.write('#ifdef VEX_FITS_RA\n')
    for text, unit in [('12 30 00', u.hourangle), ('05:34:31.94', u.hourangle), ('23/59/59.5', u.hourangle),
                       ('187.5', u.deg), ('359 59 59', u.deg), ('0.5', u.hourangle)]:
        f.write('{"%s", %r},\n' % (text, float(Angle(text.replace('/', ':'), unit=unit).degree)))
    f.write('#endif\n#ifdef VEX_FITS_DE\n')
    for text in ['-00:30:00', '+22 00 52.0', '-89 59 59.99', '45.25', '90']:
        f.write('{"%s", %r},\n' % (text, float(Angle(text.replace(' ', ':') if ' ' in text else text, unit=u.deg).degree)))
    f.write('#endif\n#ifdef VEX_FITS_DATE\n')
    for text, kind, order, dt in [
            ('2019-03-04T05:06:07.891', 9, 'yymmdd', datetime.datetime(2019, 3, 4, 5, 6, 7, 891000)),
            ('17/05/94', 10, 'yymmdd', datetime.datetime(1994, 5, 17)),
            ('03/05/04', 10, 'yymmdd', datetime.datetime(2003, 5, 4)),
            ('03/05/04', 10, 'ddmmyy', datetime.datetime(2004, 5, 3)),
            ('1994-05-17', 10, 'yymmdd', datetime.datetime(1994, 5, 17)),
            ('17/05/1994', 10, 'yymmdd', datetime.datetime(1994, 5, 17)),
            ('12:30:75', 11, 'yymmdd', datetime.datetime(1899, 12, 30, 12, 30) + datetime.timedelta(seconds=75)),
            ('23:59:59.9996', 11, 'yymmdd', datetime.datetime(1899, 12, 31, 0, 0, 0)),
            ('2000-02-29 23:59:59.05', 9, 'yymmdd', datetime.datetime(2000, 2, 29, 23, 59, 59, 50000)),
            # 05 and 34 have the same length; 5 could be a day, 34 cannot: 34 is the year.
            ('05/06/34', 10, 'yymmdd', datetime.datetime(2034, 6, 5))]:
        days = (dt - datetime.datetime(1899, 12, 30)) / datetime.timedelta(days=1)
        f.write('{"%s", %d, %s, %d, %d, %d, %d, %d, %d, %d, %r},\n' % (
            text, kind, order, dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.microsecond // 1000, days))
    f.write('#endif\n')

# ---------------------------------------------------------------- spectra for the document import
# astropy-written 1-D spectra, CRPIX1 = 1 (the import ignores CRPIX1), one per wavelength unit; the wavelengths
# astropy.wcs gives, in nm (an unnamed or "ANG" unit taken as Angstrom, as the import does), and the intensities
# astropy reads. A 2-D image that is no spectrum beside them.
import warnings
from astropy.wcs import WCS
IMPORT_UNITS = [('angstrom', 'Angstrom', 4000.0, 2.5, u.Angstrom), ('ang', 'ANG', 3500.0, 0.75, u.Angstrom),
                ('um', 'um', 0.4, 0.001, u.um), ('nm', 'nm', 380.0, 0.5, u.nm), ('sans', None, 6000.0, -1.25, u.Angstrom)]
imports = []
for suffix, cunit, crval, cdelt, unit in IMPORT_UNITS:
    name = 'import_%s.fits' % suffix
    data = (500 + 100 * np.sin(np.arange(64) / 5.0)).astype('>f4')
    hdu = fits.PrimaryHDU(data)
    hdu.header['CRVAL1'] = crval
    hdu.header['CDELT1'] = cdelt
    hdu.header['CRPIX1'] = 1.0
    if cunit:
        hdu.header['CUNIT1'] = cunit
    hdu.header['YUNITS'] = 'ADU'
    hdu.writeto(name, overwrite=True)
    imports.append((name, unit))
image = fits.PrimaryHDU((np.arange(64 * 64) % 97).reshape((64, 64)).astype('>i2'))
image.writeto('image_64x64.fits', overwrite=True)
import_written = [n for n, _ in imports] + ['image_64x64.fits']
for name in import_written:
    out = subprocess.run(['fitsverify', '-q', '-e', name], capture_output=True, text=True)
    if 'OK' not in out.stdout:
        raise SystemExit('fitsverify refuses %s: %s %s' % (name, out.stdout, out.stderr))
with open('import_spectra.inc', 'w') as f:
    f.write('// Generated by gen_fixtures.py: wavelengths in nm by astropy.wcs (pixel i, origin 0) and astropy.units,\n'
            '// intensities by astropy.io.fits. file, unit text of I, n, {lambda}, {I}\n')
    for name, unit in imports:
        with warnings.catch_warnings():
            warnings.simplefilter('ignore')
            with fits.open(name) as h:
                hdr = h[0].header
                assert hdr['CRPIX1'] == 1.0
                data = np.asarray(h[0].data, dtype=np.float64)
                world = WCS(hdr).wcs_pix2world(np.arange(data.size), 0)[0]
        nm = world * unit.to(u.nm)
        f.write('{"%s", "ADU", %d, {%s}, {%s}},\n' % (name, data.size, ', '.join(repr(float(x)) for x in nm),
                                                  ', '.join(repr(float(x)) for x in data)))
written += import_written

print('%d files written and verified' % len(written))
