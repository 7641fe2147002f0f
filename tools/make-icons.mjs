#!/usr/bin/env node
// The page's icons, drawn from code: a piece of salmon nigiri on a round patch of sea, on the
// page's night blue. Writes icon-192.png and icon-512.png (a rounded square, for the home screen
// as it is) and icon-maskable-512.png (the blue to every edge and the sushi inside the middle
// circle a launcher may cut it to) into the folder given. Node.js alone: no image library.
//
//   node tools/make-icons.mjs OUTPUT_FOLDER

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const night = [0x1d, 0x2a, 0x4a];
const sea = [0x2f, 0x6f, 0x9f];
const seaLight = [0x4f, 0x93, 0xc0];
const rice = [0xff, 0xf7, 0xea];
const riceShade = [0xe6, 0xd9, 0xc2];
const salmon = [0xf5, 0x8c, 0x61];
const salmonStripe = [0xff, 0xc8, 0xa8];
const nori = [0x1f, 0x2b, 0x24];
const shadow = [0x12, 0x1a, 0x30];

// Signed distance to a rounded box centred on (cx, cy) with half sizes (hx, hy) and corner
// radius r: negative inside.
function roundedBox(x, y, cx, cy, hx, hy, r) {
  const qx = Math.abs(x - cx) - hx + r;
  const qy = Math.abs(y - cy) - hy + r;
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return outside + Math.min(Math.max(qx, qy), 0) - r;
}

function circle(x, y, cx, cy, r) {
  return Math.hypot(x - cx, y - cy) - r;
}

// The colour at (x, y) of the unit square, or null where the icon is see-through.
function shade(x, y, maskable) {
  if (!maskable && roundedBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.18) > 0) return null;
  let colour = night;
  if (circle(x, y, 0.5, 0.5, 0.4) < 0) {
    colour = sea;
    // A wave of lighter water across the lower part of the patch.
    if (y > 0.66 + 0.025 * Math.sin(x * 28)) colour = seaLight;
  }
  // The sushi, in the middle of the patch: a shadow, the rice, the salmon over it, a band of nori.
  if (roundedBox(x, y, 0.5, 0.655, 0.28, 0.05, 0.05) < 0) colour = shadow;
  if (roundedBox(x, y, 0.5, 0.58, 0.25, 0.085, 0.085) < 0) {
    colour = y > 0.61 ? riceShade : rice;
  }
  if (roundedBox(x, y, 0.5, 0.47, 0.29, 0.085, 0.085) < 0) {
    // Light stripes of fat slanting across the fish.
    const across = (x + (y - 0.47) * 0.8) * 14;
    colour = across - Math.floor(across) < 0.22 ? salmonStripe : salmon;
  }
  if (Math.abs(x - 0.5) < 0.055 && y > 0.385 && y < 0.665) colour = nori;
  return colour;
}

// An RGBA image of `size` pixels square, each pixel the mean of a 4 × 4 grid of samples, so that
// the edges are smooth.
function drawIcon(size, maskable) {
  const samples = 4;
  const pixels = Buffer.alloc(size * size * 4);
  for (let row = 0; row < size; ++row) {
    for (let column = 0; column < size; ++column) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const colour = shade((column + (sx + 0.5) / samples) / size,
            (row + (sy + 0.5) / samples) / size, maskable);
          if (!colour) continue;
          for (let channel = 0; channel < 3; ++channel) sum[channel] += colour[channel];
          sum[3] += 255;
        }
      }
      const covered = sum[3] / 255;
      const at = (row * size + column) * 4;
      for (let channel = 0; channel < 3; ++channel) {
        pixels[at + channel] = covered > 0 ? Math.round(sum[channel] / covered) : 0;
      }
      pixels[at + 3] = Math.round(sum[3] / (samples * samples));
    }
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A PNG of 8-bit RGBA rows, each row unfiltered.
function encodePng(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let row = 0; row < size; ++row) {
    pixels.copy(rows, row * (size * 4 + 1) + 1, row * size * 4, (row + 1) * size * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node tools/make-icons.mjs OUTPUT_FOLDER");
  process.exit(2);
}
mkdirSync(folder, { recursive: true });
const icons = [
  { file: "icon-192.png", size: 192, maskable: false },
  { file: "icon-512.png", size: 512, maskable: false },
  { file: "icon-maskable-512.png", size: 512, maskable: true },
];
for (const { file, size, maskable } of icons) {
  writeFileSync(join(folder, file), encodePng(size, drawIcon(size, maskable)));
}
