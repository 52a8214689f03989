#!/usr/bin/python3
"""Cuts the faces PDFs embed out of Debian font packages and writes each as a module of base64 strings.

- Latin (always loaded): GNU FreeSans (fonts-freefont-ttf), drawn on Helvetica's proportions (close, not
  identical widths) and, unlike Liberation Sans 2.1, with the rupee sign. GPL-3+ with the FreeFont font
  exception, which lets documents embed the face without coming under the GPL.
- Greek and Cyrillic: the same FreeSans, cut to those blocks, so a name in them matches the Latin text.
- Arabic (with the letters Urdu, Persian and Pashto add) and Devanagari: Noto Sans (fonts-noto-core, SIL
  Open Font License); their layout tables stay, the PDF writer shapes them with HarfBuzz.
- Han (simplified and traditional), kana and Hangul: WenQuanYi Micro Hei (fonts-wqy-microhei, Apache-2.0
  or GPL-3+ with the font exception), the smallest Debian face with TrueType outlines that covers all
  three (Droid Sans Fallback lacks Hangul; Noto CJK is CFF, which the writer cannot embed).

Writes ui/components/pdf/generated/pdf-font-data.js (the Latin face, as base64 in a module) and
pdf-face-<script>-<style>.ttf (the others: files the bundle carries once, fetched only for a document with
text of its script, by the page and the PDF worker alike) and does nothing for an output newer than this
script and its sources. The packages' copyright files are copied beside the outputs. Run by
scripts/build.sh before vite and by the unit tests' global set-up.
"""
import base64
import io
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, 'ui', 'components', 'pdf', 'generated')
FREEFONT = '/usr/share/fonts/truetype/freefont'
NOTO = '/usr/share/fonts/truetype/noto'
WQY = '/usr/share/fonts/truetype/wqy'

SPACES = [(0x0020, 0x0020), (0x00A0, 0x00A0), (0x200B, 0x200F), (0x25CC, 0x25CC)]

# name: (package, copyright file, {style: face file}, ranges, characters the face must have, keep layout)
FACES = {
    # Latin text people type into names (Latin-1, Latin Extended-A and -B, the IPA letters of Hausa, Twi
    # and Ewe such as ɓ ɗ ɛ ɔ, combining accents, Latin Extended Additional for Yoruba and Vietnamese),
    # general punctuation (— • … ‘ ’ “ ”), every currency sign, letterlike symbols (№ ™), the minus sign.
    'pdf-font-data': (
        'fonts-freefont-ttf', FREEFONT, {'regular': 'FreeSans.ttf', 'bold': 'FreeSansBold.ttf'},
        [(0x0020, 0x007E), (0x00A0, 0x024F), (0x0250, 0x02FF), (0x0300, 0x036F), (0x1E00, 0x1EFF),
         (0x2000, 0x206F), (0x20A0, 0x20C0), (0x2100, 0x214F), (0x2212, 0x2212)],
        '₦$€£¥₹R₵KSh²×—•', False),
    'pdf-face-greek-cyrillic': (
        'fonts-freefont-ttf', FREEFONT, {'regular': 'FreeSans.ttf', 'bold': 'FreeSansBold.ttf'},
        SPACES + [(0x0300, 0x036F), (0x0370, 0x03FF), (0x1F00, 0x1FFF), (0x0400, 0x052F), (0x1C80, 0x1C8F),
                  (0x2DE0, 0x2DFF), (0xA640, 0xA69F)],
        'ΑλΩИванПетровЁёЇї', False),
    'pdf-face-arabic': (
        'fonts-noto-core', NOTO, {'regular': 'NotoSansArabic-Regular.ttf', 'bold': 'NotoSansArabic-Bold.ttf'},
        SPACES + [(0x0600, 0x06FF), (0x0750, 0x077F), (0x0870, 0x08FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)],
        'محمدعلیٹڈڑںےہھ٠١٢', True),
    'pdf-face-devanagari': (
        'fonts-noto-core', NOTO, {'regular': 'NotoSansDevanagari-Regular.ttf', 'bold': 'NotoSansDevanagari-Bold.ttf'},
        SPACES + [(0x0900, 0x097F), (0x1CD0, 0x1CFF), (0xA8E0, 0xA8FF), (0x0964, 0x0965)],
        'रामकुमारक्षत्रज्ञ', True),
    'pdf-face-cjk': (
        'fonts-wqy-microhei', WQY, {'regular': 'wqy-microhei.ttc'},
        SPACES + [(0x1100, 0x11FF), (0x2E80, 0x2FDF), (0x3000, 0x303F), (0x3040, 0x30FF), (0x3100, 0x312F),
                  (0x3130, 0x318F), (0x31F0, 0x31FF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xAC00, 0xD7A3),
                  (0xF900, 0xFAFF), (0xFF00, 0xFFEF)],
        '王伟偉池塘山田太郎やまだタロウ김민준', False),
}


def sources(name):
    package, folder, faces, *_ = FACES[name]
    return [os.path.join(folder, f) for f in faces.values()]


def up_to_date(name, out_file):
    if not os.path.exists(out_file):
        return False
    built = os.path.getmtime(out_file)
    return all(os.path.getmtime(s) < built for s in [os.path.abspath(__file__)] + sources(name))


def subset_face(path, ranges, required, keep_layout):
    options = subset.Options()
    # Scripts the writer shapes keep their layout tables; the others are drawn glyph for character.
    options.layout_features = ['*'] if keep_layout else []
    options.hinting = False
    options.name_IDs = ['*']
    options.name_legacy = True
    options.name_languages = ['*']
    options.notdef_outline = True
    options.drop_tables += ['FFTM', 'vhea', 'vmtx']  # FontForge's time stamps; vertical metrics unused
    font = TTFont(path, fontNumber=0)
    unicodes = [c for low, high in ranges for c in range(low, high + 1)]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    cmap = font.getBestCmap()
    missing = [c for c in required if ord(c) not in cmap]
    if missing:
        sys.exit(f'subset-pdf-font: {os.path.basename(path)} lacks {" ".join(missing)}')
    out = io.BytesIO()
    font.save(out)
    return out.getvalue(), len(cmap)


def write_atomically(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def write_face(name):
    package, folder, faces, ranges, required, keep_layout = FACES[name]
    as_module = name == 'pdf-font-data'
    outputs = [os.path.join(OUT_DIR, name + '.js')] if as_module else [
        os.path.join(OUT_DIR, f'{name}-{style}.ttf') for style in faces]
    if all(up_to_date(name, out) for out in outputs):
        return
    for path in sources(name):
        if not os.path.exists(path):
            sys.exit(f'subset-pdf-font: {path} is missing (Debian package {package})')
    lines = [f'// Generated by scripts/subset-pdf-font.py from {package}; do not edit.']
    for style, face in faces.items():
        data, count = subset_face(os.path.join(folder, face), ranges, required, keep_layout)
        print(f'subset-pdf-font: {name} {style} from {face}: {count} characters, {len(data)} bytes')
        if as_module:
            encoded = base64.b64encode(data).decode('ascii')
            lines.append(f'// {face}: {count} characters, {len(data)} bytes.')
            lines.append(f"export const {style} = '{encoded}';")
        else:
            write_atomically(os.path.join(OUT_DIR, f'{name}-{style}.ttf'), data)
    if as_module:
        write_atomically(outputs[0], ('\n'.join(lines) + '\n').encode('ascii'))
    copyright_file = f'/usr/share/doc/{package}/copyright'
    if os.path.exists(copyright_file):
        shutil.copyfile(copyright_file, os.path.join(OUT_DIR, f'{package}-copyright.txt'))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in FACES:
        write_face(name)


if __name__ == '__main__':
    main()
