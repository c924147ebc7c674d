/*
 * Writes a Sound as an Ogg Vorbis file and reads one back, with an empty string for success and a
 * message for failure. On the way out, samples pass through libvorbis in blocks, become packets,
 * and are gathered into pages that go to a partial file, which takes the final name only once it
 * is complete and closed. Encoder holds the library's state, so that each early return still frees
 * it. Reading replaces the samples, channel count and rate of the Sound it is given.
 */
#include "sound/OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tessaland::sound {

namespace {

constexpr int STREAM_SERIAL = 0x7E55A;
constexpr long ENCODE_BLOCK = 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libvorbis's C structures, initialised and cleared together.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // Frees in the reverse order of set-up, since the block refers to the dsp state and that to the
  // info. The flags skip parts not yet set up, as when the encoder refuses the format.
  ~Encoder() {
    if (streamReady) {
      ogg_stream_clear(&stream);
    }
    if (blockReady) {
      vorbis_block_clear(&block);
    }
    if (dspReady) {
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool dspReady = false, blockReady = false, streamReady = false;
};

bool writePage(std::FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
             static_cast<std::size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) == static_cast<std::size_t>(page.body_len);
}

std::string encode(std::FILE* f, const Sound& sound, float quality, const std::string& title) {
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, sound.channels, sound.sampleRate, quality) != 0) {
    return "the encoder refused " + std::to_string(sound.channels) + " channels at " +
           std::to_string(sound.sampleRate) + " Hz";
  }
  vorbis_comment_add_tag(&enc.comment, "TITLE", title.c_str());
  vorbis_analysis_init(&enc.dsp, &enc.info);
  enc.dspReady = true;
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.blockReady = true;
  ogg_stream_init(&enc.stream, STREAM_SERIAL);
  enc.streamReady = true;

  ogg_packet header, commentHeader, codebooks;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentHeader, &codebooks);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &commentHeader);
  ogg_stream_packetin(&enc.stream, &codebooks);
  ogg_page page;
  // The audio must start on a fresh page.
  while (ogg_stream_flush(&enc.stream, &page) != 0) {
    if (!writePage(f, page)) {
      return "write failed";
    }
  }

  const long frames = static_cast<long>(sound.frames());
  long done = 0;
  bool ended = false;
  while (!ended) {
    // 2500 frames go in as 1024, 1024 and 452; the next count is 0, which leads to the end signal.
    const long count = std::min(ENCODE_BLOCK, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        for (int c = 0; c < sound.channels; ++c) {
          // libvorbis wants one array per channel, while the samples are interleaved: the right
          // sample of stereo frame 5 is at index 11.
          buffer[c][i] = sound.samples[static_cast<std::size_t>((done + i) * sound.channels + c)];
        }
      }
      vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
      done += count;
    } else {
      // A zero count tells libvorbis that the input is over, so it can mark the last packet;
      // without it no page would carry the end flag.
      vorbis_analysis_wrote(&enc.dsp, 0);
    }
    while (!ended && vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet;
      while (!ended && vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
        ogg_stream_packetin(&enc.stream, &packet);
        while (!ended && ogg_stream_pageout(&enc.stream, &page) != 0) {
          if (!writePage(f, page)) {
            return "write failed";
          }
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
    if (count <= 0 && !ended) {
      // Everything went in; whatever is left is the last page.
      while (ogg_stream_flush(&enc.stream, &page) != 0) {
        if (!writePage(f, page)) {
          return "write failed";
        }
        ended = ended || ogg_page_eos(&page) != 0;
      }
      // Set even if no page carried the end flag, so the loop cannot signal the end twice.
      ended = true;
    }
  }
  return {};
}

}  // namespace

std::string writeOggVorbis(const std::string& path, const Sound& sound, float quality, const std::string& title) {
  if (sound.channels < 1 || sound.channels > 2 || sound.samples.empty()) {
    return "nothing to write to " + path;
  }
  const std::string partial = path + ".partial";
  std::string error;
  {
    // The inner block closes the file before it is renamed or removed.
    File f(std::fopen(partial.c_str(), "wb"));
    if (!f) {
      return "cannot open " + partial;
    }
    error = encode(f.get(), sound, quality, title);
    // Pushes buffered bytes out so that a full disk is noticed here; the result of fclose is
    // dropped.
    if (error.empty() && std::fflush(f.get()) != 0) {
      error = "write failed";
    }
  }
  if (error.empty() && std::rename(partial.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + partial;
  }
  // An earlier file at path stays as it was unless the rename succeeds.
  if (!error.empty()) {
    std::remove(partial.c_str());
    return path + ": " + error;
  }
  return {};
}

// If the file cannot be opened, the sound keeps its old content; a damaged stream leaves the part
// decoded so far.
std::string readOggVorbis(const std::string& path, Sound& sound) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    return "cannot open " + path + " as Ogg Vorbis";
  }
  const vorbis_info* info = ov_info(&vf, -1);
  sound.sampleRate = static_cast<int>(info->rate);
  sound.channels = info->channels;
  sound.samples.clear();
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0) {
    sound.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(sound.channels));
  }
  std::string error;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Gives up to 4096 frames per call in arrays the library owns, so they are copied out before
    // the next read.
    const long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) {
      break;
    }
    if (got < 0) {
      error = "damaged stream in " + path;
      break;
    }
    for (long i = 0; i < got; ++i) {
      for (int c = 0; c < sound.channels; ++c) {
        sound.samples.push_back(pcm[c][i]);
      }
    }
  }
  ov_clear(&vf);
  return error;
}

}  // namespace tessaland::sound
