/*
 * Picks out of one set of options those that a given codec can take. StreamInfoOptions runs
 * FilterCodecOptions once per stream, with the decoder of that stream; keys are tested against
 * FFmpeg's option tables, so no codec context is opened. The results are new dictionaries and the
 * source is left as it was.
 */
#include "video/av/CmdUtils.h"

#include "platform/ffmpeg/BaseAV.h"

const AVOption* FindOptionWithFlags(void* objet, const char* nom, const char* unite, int flagsOption,
                                    int flagsRecherche) {
  const AVOption* o = av_opt_find(objet, nom, unite, flagsOption, flagsRecherche);
  return o && o->flags != 0 ? o : nullptr;
}

int MatchStreamSpecifier(AVFormatContext* s, AVStream* st, const char* specificateur) {
  return avformat_match_stream_specifier(s, st, specificateur);
}

AVDictionary* FilterCodecOptions(const AVDictionary* options, AVCodecID id, bool encodeur) {
  const AVCodec* codec = encodeur ? avcodec_find_encoder(id) : avcodec_find_decoder(id);
  if (!codec) return nullptr;
  // av_opt_find accepts an option only when it carries all these flags, so the media type added
  // below narrows the match further.
  int flags = encodeur ? AV_OPT_FLAG_ENCODING_PARAM : AV_OPT_FLAG_DECODING_PARAM;
  const AVClass* classe = avcodec_get_class();
  char prefixe = 0;
  switch (codec->type) {
    case AVMEDIA_TYPE_VIDEO:
      prefixe = 'v';
      flags |= AV_OPT_FLAG_VIDEO_PARAM;
      break;
    case AVMEDIA_TYPE_AUDIO:
      prefixe = 'a';
      flags |= AV_OPT_FLAG_AUDIO_PARAM;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      prefixe = 's';
      flags |= AV_OPT_FLAG_SUBTITLE_PARAM;
      break;
    default:
      break;
  }
  AVDictionary* resultat = nullptr;
  const AVDictionaryEntry* e = nullptr;
  // The empty key with AV_DICT_IGNORE_SUFFIX matches every entry; passing the last entry back
  // moves to the next.
  while ((e = av_dict_get(options, "", e, AV_DICT_IGNORE_SUFFIX))) {
    // av_opt_find takes a pointer to a pointer to the class
    const AVClass* prive = codec->priv_class;
    if (av_opt_find(&classe, e->key, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ) ||
        (prive && av_opt_find(&prive, e->key, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ))) {
      av_dict_set(&resultat, e->key, e->value, 0);
    } else if (prefixe != 0 && e->key[0] == prefixe &&
               av_opt_find(&classe, e->key + 1, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ)) {
      // The key loses its media letter: for a video encoder "vb" is stored as "b", while an audio
      // encoder drops "vb".
      av_dict_set(&resultat, e->key + 1, e->value, 0);
    }
  }
  return resultat;
}

AVDictionary** StreamInfoOptions(AVFormatContext* s, const AVDictionary* options) {
  if (!s || s->nb_streams == 0) return nullptr;
  auto** tableau = static_cast<AVDictionary**>(av_calloc(s->nb_streams, sizeof(AVDictionary*)));
  if (!tableau) throw EAVError("Could not alloc memory for stream options.");
  // The array follows the stream order; a stream without a known decoder gets null, which FFmpeg
  // takes as an empty dictionary.
  for (unsigned i = 0; i < s->nb_streams; ++i)
    tableau[i] = FilterCodecOptions(options, s->streams[i]->codecpar->codec_id, false);
  return tableau;
}
