// Codec option filtering: which entries of an options dictionary reach which codec.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ffmpeg/BaseAV.h"
#include "video/av/CmdUtils.h"

namespace {

std::map<std::string, std::string> Contenu(const AVDictionary* d) {
  std::map<std::string, std::string> m;
  const AVDictionaryEntry* e = nullptr;
  while ((e = av_dict_get(d, "", e, AV_DICT_IGNORE_SUFFIX))) m[e->key] = e->value;
  return m;
}

TEST(video_options, FilterCodecOptionsParTable) {
  InitialiseAV();
  using M = std::map<std::string, std::string>;
  struct Cas {
    AVCodecID codec;
    bool encodeur;
    M entree;
    M attendu;
  } cas[] = {
      // a generic option under the letter of the codec's medium loses the letter; under another letter it goes
      {AV_CODEC_ID_H264, false, {{"vthreads", "2"}}, {{"threads", "2"}}},
      {AV_CODEC_ID_AAC, false, {{"vthreads", "2"}}, {}},
      {AV_CODEC_ID_AAC, false, {{"athreads", "2"}}, {{"threads", "2"}}},
      // known as it stands, generic or private to the codec
      {AV_CODEC_ID_H264, false, {{"threads", "3"}, {"is_avc", "1"}}, {{"threads", "3"}, {"is_avc", "1"}}},
      // an encoding option does not pass to a decoder, and the reverse
      {AV_CODEC_ID_MPEG4, false, {{"b", "1000"}}, {}},
      {AV_CODEC_ID_MPEG4, true, {{"b", "1000"}}, {{"b", "1000"}}},
      // keys are never split at a colon
      {AV_CODEC_ID_H264, false, {{"threads:v", "2"}, {"vthreads:0", "2"}}, {}},
      {AV_CODEC_ID_H264, false, {{"inconnue", "1"}}, {}},
      // no decoder: no options
      {AV_CODEC_ID_NONE, false, {{"threads", "2"}}, {}},
  };
  for (const auto& c : cas) {
    AVDictionary* d = nullptr;
    for (const auto& [k, v] : c.entree) av_dict_set(&d, k.c_str(), v.c_str(), 0);
    AVDictionary* r = FilterCodecOptions(d, c.codec, c.encodeur);
    EXPECT_EQ(Contenu(r), c.attendu) << avcodec_get_name(c.codec) << " " << c.entree.begin()->first;
    if (c.attendu.empty()) {
      EXPECT_EQ(r, nullptr);
    }
    av_dict_free(&r);
    av_dict_free(&d);
  }
}

TEST(video_options, StreamInfoOptionsUnParFlux) {
  InitialiseAV();
  AVFormatContext* s = avformat_alloc_context();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(StreamInfoOptions(s, nullptr), nullptr);
  for (AVCodecID id : {AV_CODEC_ID_H264, AV_CODEC_ID_NONE, AV_CODEC_ID_MP3}) {
    AVStream* st = avformat_new_stream(s, nullptr);
    st->codecpar->codec_id = id;
    st->codecpar->codec_type = id == AV_CODEC_ID_H264 ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
  }
  AVDictionary* d = nullptr;
  av_dict_set(&d, "vthreads", "2", 0);
  av_dict_set(&d, "athreads", "3", 0);
  AVDictionary** t = StreamInfoOptions(s, d);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Contenu(t[0]), (std::map<std::string, std::string>{{"threads", "2"}}));
  EXPECT_EQ(t[1], nullptr);
  EXPECT_EQ(Contenu(t[2]), (std::map<std::string, std::string>{{"threads", "3"}}));
  for (unsigned i = 0; i < s->nb_streams; ++i) av_dict_free(&t[i]);
  av_freep(&t);
  // the stream specifiers as FFmpeg reads them
  EXPECT_GT(MatchStreamSpecifier(s, s->streams[0], "v"), 0);
  EXPECT_EQ(MatchStreamSpecifier(s, s->streams[0], "a"), 0);
  EXPECT_GT(MatchStreamSpecifier(s, s->streams[2], "a:1"), 0);
  EXPECT_LT(MatchStreamSpecifier(s, s->streams[0], "v:x"), 0);
  av_dict_free(&d);
  avformat_free_context(s);
}

TEST(video_options, FindOptionWithFlags) {
  const AVClass* classe = avcodec_get_class();
  EXPECT_NE(FindOptionWithFlags(&classe, "threads", nullptr, AV_OPT_FLAG_DECODING_PARAM, AV_OPT_SEARCH_FAKE_OBJ),
            nullptr);
  EXPECT_EQ(FindOptionWithFlags(&classe, "nulle", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ), nullptr);
  // "b" is an encoding option: asked among decoding ones it is not found
  EXPECT_EQ(FindOptionWithFlags(&classe, "b", nullptr, AV_OPT_FLAG_DECODING_PARAM, AV_OPT_SEARCH_FAKE_OBJ), nullptr);
}

}  // namespace
