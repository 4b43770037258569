#pragma once
// Option lookup and filtering over FFmpeg's option dictionaries, for the frame reader and the converter.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

// The option av_opt_find finds with the same arguments; null when none, or when the one found has no flags.
const AVOption* FindOptionWithFlags(void* objet, const char* nom, const char* unite, int flagsOption,
                                    int flagsRecherche);
// avformat_match_stream_specifier's answer unchanged: > 0 the stream matches, 0 not, < 0 invalid specifier.
int MatchStreamSpecifier(AVFormatContext* s, AVStream* st, const char* specificateur);
// A new dictionary of the options the codec accepts (null when none passes or the codec is unknown). Keys are
// taken literally: a stream specifier after a colon is not interpreted.
AVDictionary* FilterCodecOptions(const AVDictionary* options, AVCodecID codec, bool encodeur);
// One dictionary per stream of the opened input, for avformat_find_stream_info; null without streams. The caller
// frees each dictionary (av_dict_free) and the array (av_freep). Throws EAVError when memory is short.
AVDictionary** StreamInfoOptions(AVFormatContext* s, const AVDictionary* options);
