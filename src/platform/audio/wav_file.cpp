/*
 * Writes and reads 16-bit mono WAV files: a fixed 44-byte header, then the samples. Write builds
 * the whole file in memory before putting it out, and Read loads it whole and checks the header at
 * those same offsets. Numbers pass through PutLittle and GetLittle, so the file is little-endian
 * on any machine.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sushi {

namespace {

constexpr std::size_t kWavHeaderBytes = 44;

// Appends the lowest byte first: 300 in two bytes goes out as 44, then 1.
void PutLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

std::uint32_t GetLittle(const std::vector<char>& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Through unsigned char first: where char is signed, a byte of 0xff would otherwise set all
    // the higher bits too.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::string WavFile::Write(const std::filesystem::path& path) const {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<char> out;
  out.reserve(kWavHeaderBytes + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // This size leaves out the 8 bytes up to its own end, hence 36 and not 44.
  PutLittle(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLittle(out, 16, 4);  // the format chunk's size
  PutLittle(out, 1, 2);   // integer samples
  PutLittle(out, 1, 2);   // one channel
  PutLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittle(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
  PutLittle(out, 2, 2);                                           // bytes a sample
  PutLittle(out, 16, 2);                                          // bits a sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLittle(out, dataBytes, 4);
  for (std::int16_t sample : samples) PutLittle(out, static_cast<std::uint16_t>(sample), 2);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  // Closing flushes the stream, so this one check covers a failed open, write or flush.
  if (!file) return "could not write the recording " + path.string();
  return {};
}

bool WavFile::Read(const std::filesystem::path& path, WavFile& wav, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> in((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  // The size test comes first because the others read fixed offsets without bounds checks. A file
  // that could not be opened leaves `in` empty and fails here too.
  if (in.size() < kWavHeaderBytes || std::memcmp(in.data(), "RIFF", 4) != 0 ||
      std::memcmp(in.data() + 8, "WAVEfmt ", 8) != 0 || GetLittle(in, 22, 2) != 1 ||
      GetLittle(in, 34, 2) != 16 || std::memcmp(in.data() + 36, "data", 4) != 0) {
    error = path.string() + " is not a WAV file of one channel of 16-bit samples";
    return false;
  }
  // The stated length is capped at the bytes present, so a cut-off file gives the samples it has;
  // halving drops an odd last byte.
  const std::size_t dataBytes =
      std::min<std::size_t>(GetLittle(in, 40, 4), in.size() - kWavHeaderBytes);
  wav.sampleRate = static_cast<int>(GetLittle(in, 24, 4));
  wav.samples.resize(dataBytes / 2);
  for (std::size_t i = 0; i < wav.samples.size(); ++i) {
    wav.samples[i] = static_cast<std::int16_t>(GetLittle(in, kWavHeaderBytes + 2 * i, 2));
  }
  return true;
}

}  // namespace sushi
