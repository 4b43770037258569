// Opening a conversion: the option lines, the input files and their streams, the stream maps, the output files and
// their streams, and the reader threads of a conversion with several inputs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <filesystem>

#include "core/base/Services.h"
#include "video/av/CmdUtils.h"
#include "video/conv/Conversion.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/pixdesc.h>
}

namespace conv {

// Sets up a conversion from the user's options and supplies its packets. ApplyOptionList sorts
// option lines into codec_opts and format_opts, which OpenInputFile and OpenOutputFile use and
// then free, so the lines have to be applied again before the next opening that needs them. The
// streams of the input files share one list, in which each file remembers the index of its first
// stream; ParseStreamMaps and OpenOutputFile rely on the inputs being open. With two files or
// more, InitInputThreads gives each a reader thread and a queue, which GetInputPacket empties and
// FreeInputThreads shuts down.
std::string Format(const char* fmt, ...) {
  char tampon[2048];
  va_list a;
  va_start(a, fmt);
  // Cuts the text at 2047 characters plus the final zero, so a very long file name shortens the
  // message but cannot overrun the buffer.
  vsnprintf(tampon, sizeof tampon, fmt, a);
  va_end(a);
  return tampon;
}

// True also for an empty description: a graph with no text of its own is a simple one.
bool FilterGraph::Simple() const {
  return std::all_of(graph_desc.begin(), graph_desc.end(), [](unsigned char ch) { return std::isspace(ch); });
}

// The thread uses both the queue and the context, so it has to be joined before either is
// released. FreeInputThreads is what makes a running reader stop; the join alone only waits.
InputFile::~InputFile() {
  if (thread.joinable()) thread.join();
  if (in_thread_queue) av_thread_message_queue_free(&in_thread_queue);
  avformat_close_input(&ctx);
}

// The stream pointer st is not released here, as it belongs to the format context of the input
// file.
InputStream::~InputStream() {
  av_frame_free(&decoded_frame);
  av_frame_free(&filter_frame);
  av_dict_free(&decoder_opts);
  av_channel_layout_uninit(&resample_ch_layout);
  avcodec_free_context(&dec_ctx);
}

OutputFile::~OutputFile() {
  // The I/O handle is reached through the context and must be closed before it. Formats flagged
  // AVFMT_NOFILE manage their own output, so no handle is closed for them.
  if (ctx && ctx->oformat && !(ctx->oformat->flags & AVFMT_NOFILE)) avio_closep(&ctx->pb);
  avformat_free_context(ctx);
  av_dict_free(&opts);
}

OutputStream::~OutputStream() {
  if (logfile) fclose(logfile);
  av_bsf_free(&bsf);
  av_frame_free(&filtered_frame);
  av_frame_free(&last_frame);
  av_frame_free(&frame_rgb);
  sws_freeContext(sws_ctx);
  sws_freeContext(sws_ctx_chg);
  av_parser_close(parser);
  avcodec_free_context(&parser_avctx);
  av_dict_free(&encoder_opts);
  av_packet_free(&pkt);
  // The first-pass statistics are not released along with the encoder context and can be reached
  // only through it, hence this order.
  if (enc_ctx) av_freep(&enc_ctx->stats_in);
  avcodec_free_context(&enc_ctx);
}

// Readers stop first because they use the input files. Streams then go before files, since they
// point to AVStream objects that the files' contexts own.
TConversion::~TConversion() {
  FreeInputThreads();
  filtergraphs.clear();
  output_streams.clear();
  output_files.clear();
  input_streams.clear();
  input_files.clear();
  av_dict_free(&format_opts);
  av_dict_free(&codec_opts);
  av_dict_free(&swr_opts);
  av_dict_free(&resample_opts);
}

namespace {

// The option, or null, among FFmpeg's codec (or format) options and those of every codec (format).
const AVOption* Cherche(const AVClass* classe, const char* nom) {
  const AVClass* c = classe;
  // The fake-object flag allows a search on a class alone, with no codec or format context at
  // hand; the children flag extends it to the private options of the individual codecs or formats.
  return FindOptionWithFlags(&c, nom, nullptr, 0, AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ);
}

std::string Minuscules(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented letters can give in a plain char.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

// A name known to both FFmpeg classes goes into both dictionaries; a line without a name is
// skipped.
void TConversion::ApplyOptionList(const std::vector<std::string>& lignes) {
  for (const std::string& l : lignes) {
    std::string nom = NomOption(l), valeur = ValeurOption(l);
    if (nom.empty()) continue;
    bool connu = false;
    if (const AVOption* opt = Cherche(avcodec_get_class(), nom.c_str())) {
      // Flag options add up over several lines, so "+a" followed by "+b" gives "+a+b". For the
      // other types the last line wins.
      av_dict_set(&codec_opts, nom.c_str(), valeur.c_str(), opt->type == AV_OPT_TYPE_FLAGS ? AV_DICT_APPEND : 0);
      connu = true;
    }
    if (const AVOption* opt = Cherche(avformat_get_class(), nom.c_str())) {
      av_dict_set(&format_opts, nom.c_str(), valeur.c_str(), opt->type == AV_OPT_TYPE_FLAGS ? AV_DICT_APPEND : 0);
      connu = true;
    }
    (void)connu;  // names of neither kind are dropped
  }
}

void TConversion::OpenInputFile(int i) {
  // The bounds-checked access throws if the index has no file name.
  const std::string& nom = c.InputFiles.at(static_cast<size_t>(i));
  const AVInputFormat* format = nullptr;
  // The list of formats runs parallel to the files and may be shorter. A blank or absent entry
  // leaves format null, and FFmpeg then detects the format from the input.
  if (static_cast<size_t>(i) < o.InputFormats.size()) {
    const std::string& ligne = o.InputFormats[static_cast<size_t>(i)];
    if (!std::all_of(ligne.begin(), ligne.end(), [](unsigned char ch) { return std::isspace(ch); })) {
      format = av_find_input_format(ligne.c_str());
      if (!format) Echec(Format("Unknow input format %s", ligne.c_str()));
    }
  }
  const TAudioOptions& a = o.AudioOptions;
  const TVideoOptions& v = o.VideoOptions;
  // Tells whether the format chosen by name declares an option among its private ones. It is false
  // when the format is left to detection, so channels and framerate are only passed to a format
  // that knows them.
  auto privee = [&](const char* opt) {
    return format && format->priv_class && av_opt_find(const_cast<const AVClass**>(&format->priv_class), opt,
                                                        nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
  };
  if (a.AudioSampleRate) av_dict_set_int(&format_opts, "sample_rate", a.AudioSampleRate, 0);
  if (a.AudioChannels && privee("channels")) av_dict_set_int(&format_opts, "channels", a.AudioChannels, 0);
  if (v.InputFrameRate.num && privee("framerate"))
    av_dict_set(&format_opts, "framerate", Format("%d/%d", v.InputFrameRate.num, v.InputFrameRate.den).c_str(), 0);
  if (c._FrameWidth && c._FrameHeight)
    av_dict_set(&format_opts, "video_size", Format("%dx%d", c._FrameWidth, c._FrameHeight).c_str(), 0);
  // -1 stands for no choice, and a number without a pixel format name is ignored.
  if (v.FramePixFormat != -1)
    if (const char* n = av_get_pix_fmt_name(static_cast<AVPixelFormat>(v.FramePixFormat)))
      av_dict_set(&format_opts, "pixel_format", n, 0);

  AVFormatContext* ic = nullptr;
  bool scanPose = false;
  int err;
  // An entry in InputObjects replaces the opening by name: the function found there fills the
  // context itself and does not receive format_opts.
  const TOuvreurEntree* objet =
      static_cast<size_t>(i) < c.InputObjects.size() && c.InputObjects[static_cast<size_t>(i)]
          ? &c.InputObjects[static_cast<size_t>(i)]
          : nullptr;
  if (objet) {
    err = (*objet)(&ic);
  } else {
    ic = avformat_alloc_context();
    if (!ic) Echec("Could not alloc memory for stream options.");
    ic->video_codec_id = ic->audio_codec_id = ic->subtitle_codec_id = AV_CODEC_ID_NONE;
    // Set only if the user gave no value. scanPose remembers this so that the entry can be taken
    // out again after the opening.
    if (!av_dict_get(format_opts, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE)) {
      av_dict_set(&format_opts, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
      scanPose = true;
    }
    // a file the user named: no other protocol may be reached from it (a playlist, a concat list)
    av_dict_set(&format_opts, "protocol_whitelist", "file", 0);
    // Options the demuxer understood are removed from the dictionary. On failure FFmpeg frees the
    // context and sets ic to null, so nothing remains to be closed here.
    err = avformat_open_input(&ic, nom.c_str(), format, &format_opts);
  }
  if (err < 0 || !ic) Echec(Format("Could not open file:%s error(%d)!", nom.c_str(), err));
  auto f = std::make_unique<InputFile>();
  f->ctx = ic;
  if (scanPose) av_dict_set(&format_opts, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE);
  av_dict_free(&format_opts);  // leftovers are dropped without a message
  // In a format without a header, streams show up only as packets are read, so probing gets ten
  // times the data and the time.
  if (ic->ctx_flags & AVFMTCTX_NOHEADER) {
    ic->probesize *= 10;
    ic->max_analyze_duration *= 10;
  }
  // 0 means no selection. Otherwise every stream is first discarded, then those of the chosen
  // program are enabled again; an id found in no program stops the opening.
  if (o.ProgramID) {
    for (unsigned k = 0; k < ic->nb_streams; ++k) ic->streams[k]->discard = AVDISCARD_ALL;
    bool trouve = false;
    for (unsigned p = 0; p < ic->nb_programs; ++p) {
      AVProgram* prog = ic->programs[p];
      if (prog->id == o.ProgramID) {
        trouve = true;
        prog->discard = AVDISCARD_DEFAULT;
        for (unsigned k = 0; k < prog->nb_stream_indexes; ++k)
          ic->streams[prog->stream_index[k]]->discard = AVDISCARD_DEFAULT;
      } else {
        prog->discard = AVDISCARD_ALL;
      }
    }
    if (!trouve) Echec("Specified program id not found");
  }
  AVDictionary** opts = StreamInfoOptions(ic, codec_opts);
  // Probing can add streams, but the options array has one entry for each stream known now.
  // Freeing it by the later count would run past its end.
  unsigned nbOrig = ic->nb_streams;
  err = avformat_find_stream_info(ic, opts);
  for (unsigned k = 0; opts && k < nbOrig; ++k) av_dict_free(&opts[k]);
  av_freep(&opts);
  // A probing error is tolerated as long as at least one stream was found.
  if (err < 0 && ic->nb_streams == 0) Echec(Format("Could not find codec parameters:%d!", err));
  // The requested start counts from the file's own start: 5 s asked in a file that begins at 1.4 s
  // means a seek to 6.4 s.
  int64_t timestamp = o.StartTime;
  if (ic->start_time != AV_NOPTS_VALUE) timestamp += ic->start_time;
  // The target is also the upper limit, so the seek lands at or before it. Its result is ignored,
  // and a source that cannot seek is read from where it stands.
  if (o.StartTime != 0 || o.ForceSeek) avformat_seek_file(ic, -1, INT64_MIN, timestamp, timestamp, AVSEEK_FLAG_BACKWARD);
  if (ic->duration != AV_NOPTS_VALUE && ic->duration > 0) c.FDuration = static_cast<double>(ic->duration) / 1e6;
  // Must be taken before AddInputStreams lengthens the list. Adding a stream's number within the
  // file to it gives the stream's place in input_streams.
  f->ist_index = static_cast<int>(input_streams.size());
  // Brings the starting point to zero: with no user offset and a start at 1.4 s, the offset is
  // -1400000 µs, and ProcessInput adds it to each timestamp.
  f->ts_offset = o.InputTSOffset - timestamp;
  f->nb_streams = static_cast<int>(ic->nb_streams);
  f->rate_emu = o.RateEmu ? 1 : 0;
  f->recording_time = o.RecordingTime == 0 ? INT64_MAX : o.RecordingTime;
  input_files.push_back(std::move(f));
  AddInputStreams(ic, i);
  av_dict_free(&format_opts);
  av_dict_free(&codec_opts);
}

// Creates one InputStream for each stream, used or not, because the ist_index arithmetic needs an
// unbroken run in file order.
void TConversion::AddInputStreams(AVFormatContext* ic, int file) {
  for (unsigned k = 0; k < ic->nb_streams; ++k) {
    AVStream* st = ic->streams[k];
    AVCodecParameters* par = st->codecpar;
    auto ist = std::make_unique<InputStream>();
    ist->st = st;
    ist->file_index = file;
    // Nothing is read from a stream until NewOutputStream claims it and lifts this flag.
    st->discard = AVDISCARD_ALL;
    ist->dec = avcodec_find_decoder(par->codec_id);
    ist->decoder_opts = FilterCodecOptions(codec_opts, par->codec_id, false);
    if (par->codec_type == AVMEDIA_TYPE_SUBTITLE || par->codec_type == AVMEDIA_TYPE_DATA) {
      // The subtitle codec name may replace the decoder found by id; a name that matches no
      // decoder leaves that one in place.
      if (!o.SubtitleOptions.SubtitleCodecName.empty())
        if (const AVCodec* d = avcodec_find_decoder_by_name(o.SubtitleOptions.SubtitleCodecName.c_str()))
          ist->dec = d;
    }
    ist->dec_ctx = avcodec_alloc_context3(ist->dec);
    if (!ist->dec_ctx) Echec("Error allocating the decoder context.");
    if (avcodec_parameters_to_context(ist->dec_ctx, par) < 0) Echec("Error initializing the decoder context.");
    // The decoder needs the time base to make sense of the packet timestamps it receives.
    ist->dec_ctx->pkt_timebase = st->time_base;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
      // Starting values for the comparison in DecodeVideo, so a first frame that agrees with the
      // container does not trigger a reconfiguration.
      ist->resample_width = ist->dec_ctx->width;
      ist->resample_height = ist->dec_ctx->height;
      ist->resample_pix_fmt = ist->dec_ctx->pix_fmt;
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
      // A bare channel count becomes the default layout for that count, as DecodeAudio does for
      // frames, so both sides of its comparison are complete layouts.
      if (ist->dec_ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC && ist->dec_ctx->ch_layout.nb_channels > 0) {
        int n = ist->dec_ctx->ch_layout.nb_channels;
        av_channel_layout_uninit(&ist->dec_ctx->ch_layout);
        av_channel_layout_default(&ist->dec_ctx->ch_layout, n);
      }
      ist->resample_sample_fmt = ist->dec_ctx->sample_fmt;
      ist->resample_sample_rate = ist->dec_ctx->sample_rate;
      av_channel_layout_copy(&ist->resample_ch_layout, &ist->dec_ctx->ch_layout);
    }
    input_streams.push_back(std::move(ist));
  }
}

// Each line is a file index, then an optional colon and a stream specifier: "0:a:1" gives index 0
// and the specifier "a:1", the second audio stream of the first file.
void TConversion::ParseStreamMaps() {
  stream_maps.clear();
  for (const std::string& brut : o.StreamMaps) {
    std::string l = Minuscules(brut);
    char* fin = nullptr;
    long idx = std::strtol(l.c_str(), &fin, 0);
    // If strtol did not move, there was no number at all. The index is clamped before it is
    // printed so that a huge value still fits an int.
    if (fin == l.c_str() || idx < 0 || idx >= static_cast<long>(input_files.size()))
      Echec(Format("Invalid input file index:%d", static_cast<int>(std::clamp(idx, -1L, 1L << 30))));
    const char* spec = fin;
    if (*spec == ':') ++spec;
    AVFormatContext* ic = input_files[static_cast<size_t>(idx)]->ctx;
    // Each matching stream gives an entry of its own, synchronized to itself.
    for (unsigned k = 0; k < ic->nb_streams; ++k)
      if (MatchStreamSpecifier(ic, ic->streams[k], spec) > 0)
        stream_maps.push_back({static_cast<int>(idx), static_cast<int>(k), static_cast<int>(idx), static_cast<int>(k)});
  }
}

void TConversion::ApplyFrameSettings() {
  const TAudioOptions& a = o.AudioOptions;
  const TVideoOptions& v = o.VideoOptions;
  if (a.AudioChannels) c._AudioChannels = a.AudioChannels;
  if (a.AudioSampleRate) c._AudioSampleRate = a.AudioSampleRate;
  // The option's enumeration has an extra automatic value in front, so it runs one ahead of
  // FFmpeg's: 1 becomes format 0, and automatic becomes -1, which NewAudioStream reads as no
  // choice.
  c._AudioSampleFmt = a.AudioSampleFmt() == TAVAudioSampleFormat::sfAuto ? -1 : static_cast<int>(a.AudioSampleFmt()) - 1;
  if (v.FrameWidth) c._FrameWidth = v.FrameWidth;
  if (v.FrameHeight) c._FrameHeight = v.FrameHeight;
  // A negative size is only reported through the converter; the setup goes on.
  if (v.FrameWidth < 0 || v.FrameHeight < 0)
    c.Livre([] { AfficheErreur("crop dimensions are outside the range of the original image."); });
}

// An empty name takes the container's default codec, "copy" leaves the stream without an encoder,
// and anything else must name an encoder or a codec of the stream's type.
void TConversion::ChooseEncoder(AVFormatContext* oc, OutputStream* ost, const std::string& nom) {
  AVMediaType type = ost->st->codecpar->codec_type;
  if (nom.empty()) {
    AVCodecID id = av_guess_codec(oc->oformat, nullptr, oc->url, nullptr, type);
    ost->st->codecpar->codec_id = id;
    ost->enc = avcodec_find_encoder(id);
    return;
  }
  if (Minuscules(nom) == "copy") {
    ost->stream_copy = true;
    return;
  }
  // Tries the name as an encoder first, such as libx264, then as a codec, such as h264, for which
  // FFmpeg's default encoder is taken.
  const AVCodec* e = avcodec_find_encoder_by_name(nom.c_str());
  if (!e) {
    const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(nom.c_str());
    if (d) e = avcodec_find_encoder(d->id);
  }
  if (!e) Echec("Unknown Codec Name " + nom);
  if (e->type != type) Echec("Invalid codec type");
  ost->enc = e;
  ost->st->codecpar->codec_id = e->id;
}

// The output file must already be the last one in output_files, and oc its context, because the
// file index is derived from the size of that list.
OutputStream* TConversion::NewOutputStream(AVFormatContext* oc, AVMediaType type, int source_index) {
  AVStream* st = avformat_new_stream(oc, nullptr);
  if (!st) Echec("Could not alloc stream.");
  auto ost = std::make_unique<OutputStream>();
  ost->file_index = static_cast<int>(output_files.size()) - 1;
  ost->index = static_cast<int>(oc->nb_streams) - 1;
  ost->st = st;
  st->codecpar->codec_type = type;
  // Stays empty for data, attachment and unknown streams; OpenOutputFile sets the copy flag itself
  // for the first two.
  std::string nom;
  if (type == AVMEDIA_TYPE_VIDEO) nom = o.VideoOptions.VideoStreamCopy ? "copy" : o.VideoOptions.VideoCodecName;
  else if (type == AVMEDIA_TYPE_AUDIO) nom = o.AudioOptions.AudioStreamCopy ? "copy" : o.AudioOptions.AudioCodecName;
  else if (type == AVMEDIA_TYPE_SUBTITLE) nom = o.SubtitleOptions.SubtitleCodecName;
  ChooseEncoder(oc, ost.get(), nom);
  // A copied stream has no encoder, yet gets a context all the same; FFmpeg accepts a null codec
  // here.
  ost->enc_ctx = avcodec_alloc_context3(ost->enc);
  if (!ost->enc_ctx) Echec("Error allocating the encoding context.\\n");
  ost->enc_ctx->codec_type = type;
  ost->encoder_opts = FilterCodecOptions(codec_opts, ost->enc ? ost->enc->id : AV_CODEC_ID_NONE, true);
  // For the other types the expression yields an empty temporary string, which the reference keeps
  // alive until the method ends.
  const std::string& bsfs = type == AVMEDIA_TYPE_VIDEO   ? o.FilterOptions.VideoBitstreamFilters
                            : type == AVMEDIA_TYPE_AUDIO ? o.FilterOptions.AudioBitstreamFilters
                                                         : std::string();
  if (!bsfs.empty() && av_bsf_list_parse_str(bsfs.c_str(), &ost->bsf) < 0) Echec("Unknown bitstream filter");
  // Containers such as MP4 keep the codec headers apart from the packets, and the encoder has to
  // know this before it is opened.
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) ost->enc_ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ost->sws_flags = o.SwsFlags;
  ost->source_index = source_index;
  // Claims the source by lifting both discards: the one ProcessInput tests and the one FFmpeg's
  // demuxer obeys. A negative index means that no input stream feeds this output directly.
  if (source_index >= 0) {
    ost->sync_ist = input_streams[static_cast<size_t>(source_index)].get();
    ost->sync_ist->discard = false;
    ost->sync_ist->st->discard = AVDISCARD_DEFAULT;
  }
  ost->pkt = av_packet_alloc();
  if (!ost->pkt) Echec("Could not alloc stream.");
  output_streams.push_back(std::move(ost));
  // The pointer stays valid when the list grows, because the list holds owning pointers and not
  // the streams themselves.
  return output_streams.back().get();
}

OutputStream* TConversion::NewVideoStream(AVFormatContext* oc, int source_index) {
  OutputStream* ost = NewOutputStream(oc, AVMEDIA_TYPE_VIDEO, source_index);
  const TVideoOptions& v = o.VideoOptions;
  // The settings below concern an encoder, which a copied stream does not have.
  if (ost->stream_copy) return ost;
  // Turns the decimal ratio into a fraction with terms of at most 255, so 1.7778 becomes 16/9.
  if (v.FrameAspectRatio != 0) ost->frame_aspect_ratio = av_d2q(v.FrameAspectRatio, 255);
  if (v.FrameRate.num) ost->frame_rate = {v.FrameRate.num, v.FrameRate.den};
  AVCodecContext* e = ost->enc_ctx;
  e->width = c._FrameWidth;
  e->height = c._FrameHeight;
  // The option's -1 equals AV_PIX_FMT_NONE, so no choice by the user remains no choice for the
  // encoder.
  e->pix_fmt = static_cast<AVPixelFormat>(v.FramePixFormat);
  e->bits_per_raw_sample = 0;
  ost->st->sample_aspect_ratio = e->sample_aspect_ratio;
  if (v.IntraOnly) e->gop_size = 0;
  // FFmpeg expects the quality in lambda units, 118 for each step of the scale: a value of 4 gives
  // 472.
  if (v.VideoQscale != 0) {
    e->flags |= AV_CODEC_FLAG_QSCALE;
    e->global_quality = static_cast<int>(FF_QP2LAMBDA * v.VideoQscale);
  }
  // The pass number is a set of bits: 1 writes statistics, 2 reads them, 3 does both. The flag
  // goes into the context and also into the options, where it is appended to flags the user gave.
  if (v.Pass() & 1) {
    ost->pass1 = true;
    e->flags |= AV_CODEC_FLAG_PASS1;
    av_dict_set(&ost->encoder_opts, "flags", "+pass1", AV_DICT_APPEND);
  }
  if (v.Pass() & 2) {
    ost->pass2 = true;
    e->flags |= AV_CODEC_FLAG_PASS2;
    av_dict_set(&ost->encoder_opts, "flags", "+pass2", AV_DICT_APPEND);
  }
  // The "null" filter passes pictures through unchanged, so an encoded stream has a filter
  // description even when the user gave none.
  ost->avfilter = o.FilterOptions.VideoFilters.empty() ? "null" : o.FilterOptions.VideoFilters;
  return ost;
}

OutputStream* TConversion::NewAudioStream(AVFormatContext* oc, int source_index) {
  OutputStream* ost = NewOutputStream(oc, AVMEDIA_TYPE_AUDIO, source_index);
  const TAudioOptions& a = o.AudioOptions;
  // Comes before the return for copied streams, as a codec tag applies to them as well.
  if (a.AudioCodecTag) ost->st->codecpar->codec_tag = static_cast<unsigned>(a.AudioCodecTag);
  if (ost->stream_copy) return ost;
  AVCodecContext* e = ost->enc_ctx;
  // Values of -99999 and below mean that no quality was asked for, which leaves zero and moderate
  // negative numbers usable.
  if (a.AudioQScale > -99999) {
    e->flags |= AV_CODEC_FLAG_QSCALE;
    e->global_quality = static_cast<int>(FF_QP2LAMBDA * a.AudioQScale);
  }
  // Only the number of channels is known at this point, so the layout is marked as unspecified and
  // not guessed.
  if (c._AudioChannels) {
    av_channel_layout_uninit(&e->ch_layout);
    e->ch_layout.order = AV_CHANNEL_ORDER_UNSPEC;
    e->ch_layout.nb_channels = c._AudioChannels;
  }
  if (c._AudioSampleFmt != -1) e->sample_fmt = static_cast<AVSampleFormat>(c._AudioSampleFmt);
  if (c._AudioSampleRate) e->sample_rate = c._AudioSampleRate;
  ost->avfilter = o.FilterOptions.AudioFilters.empty() ? "anull" : o.FilterOptions.AudioFilters;
  return ost;
}

OutputStream* TConversion::NewSubtitleStream(AVFormatContext* oc, int source_index) {
  // The common part is enough: subtitles need no filter description, since TranscodeSubtitles
  // passes them directly to the encoder.
  return NewOutputStream(oc, AVMEDIA_TYPE_SUBTITLE, source_index);
}

void TConversion::OpenOutputFile(int i) {
  const std::string& nom = c.OutputFiles.at(static_cast<size_t>(i));
  // Local copies, because an output of a complex graph switches off further streams of its type
  // for this file without touching the user's options.
  bool videoOff = o.VideoOptions.VideoDisable, audioOff = o.AudioOptions.AudioDisable,
       subOff = o.SubtitleOptions.SubtitleDisable, dataOff = o.DataOptions.DataDisable;
  ApplyFrameSettings();
  auto of = std::make_unique<OutputFile>();
  of->ost_index = static_cast<int>(output_streams.size());
  of->recording_time = o.RecordingTime == 0 ? INT64_MAX : o.RecordingTime;
  of->limit_filesize = o.LimitFileSize;
  of->live = nom == "live";
  av_dict_copy(&of->opts, format_opts, 0);
  std::string format = o.OutputFormat;
  bool blanc = std::all_of(format.begin(), format.end(), [](unsigned char ch) { return std::isspace(ch); });
  // The name "live" has no extension to guess a format from, so a default is needed when the user
  // names none.
  if (of->live && blanc) format = "mp4";  // only its choice of encoders counts
  AVFormatContext* oc = nullptr;
  // A null format makes FFmpeg choose one from the file name.
  avformat_alloc_output_context2(&oc, nullptr, blanc && !of->live ? nullptr : format.c_str(), nom.c_str());
  if (!oc) Echec(Format("Unable to find a suitable output format for %s", nom.c_str()));
  of->ctx = oc;
  file_oformat = oc->oformat;
  // Has to precede the creation of streams, since NewOutputStream takes the last file of the list
  // as its owner.
  output_files.push_back(std::move(of));
  OutputFile* f = output_files.back().get();

  // unlabeled outputs of the complex graphs
  for (auto& fg : filtergraphs)
    for (auto& ofilter : fg->outputs) {
      if (!ofilter->out_tmp || ofilter->out_tmp->name) continue;
      AVMediaType t = avfilter_pad_get_type(ofilter->out_tmp->filter_ctx->output_pads, ofilter->out_tmp->pad_idx);
      InitOutputFilter(ofilter.get(), oc);
      if (t == AVMEDIA_TYPE_VIDEO) videoOff = true;
      else if (t == AVMEDIA_TYPE_AUDIO) audioOff = true;
      else if (t == AVMEDIA_TYPE_SUBTITLE) subOff = true;
    }

  if (!o.StreamMaps.empty()) {
    for (size_t k = 0; k < o.StreamMaps.size() && k < stream_maps.size(); ++k) {
      const AVStreamMap& m = stream_maps[k];
      int idx = input_files[static_cast<size_t>(m.file_index)]->ist_index + m.stream_index;
      InputStream* ist = input_streams[static_cast<size_t>(idx)].get();
      OutputStream* ost = nullptr;
      switch (ist->st->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO: if (!videoOff) ost = NewVideoStream(oc, idx); break;
        case AVMEDIA_TYPE_AUDIO: if (!audioOff) ost = NewAudioStream(oc, idx); break;
        case AVMEDIA_TYPE_SUBTITLE: if (!subOff) ost = NewSubtitleStream(oc, idx); break;
        case AVMEDIA_TYPE_DATA:
          if (!dataOff) {
            // Data is carried over as packets without passing through an encoder.
            ost = NewOutputStream(oc, AVMEDIA_TYPE_DATA, idx);
            ost->stream_copy = true;
          }
          break;
        case AVMEDIA_TYPE_ATTACHMENT:
          ost = NewOutputStream(oc, AVMEDIA_TYPE_ATTACHMENT, idx);
          ost->stream_copy = true;
          // Finished from the start, as no packets are expected for an attachment.
          ost->finished = 1;
          break;
        default:
          ost = NewOutputStream(oc, AVMEDIA_TYPE_UNKNOWN, idx);
          if (!ost->stream_copy) Echec("Unknown stream encoding not supported yet (only streamcopy)");
      }
      if (ost) {
        // The stream used for synchronization may differ from the source, so the default set by
        // NewOutputStream is replaced by the map's own choice.
        int s = input_files[static_cast<size_t>(m.sync_file_index)]->ist_index + m.sync_stream_index;
        ost->sync_ist = input_streams[static_cast<size_t>(s)].get();
      }
    }
  } else {
    // Without maps, at most one stream of each type is picked, and video only if the container has
    // a default video codec.
    if (!videoOff && av_guess_codec(oc->oformat, nullptr, nom.c_str(), nullptr, AVMEDIA_TYPE_VIDEO) != AV_CODEC_ID_NONE) {
      int best = -1;
      int64_t aire = -1;
      for (size_t k = 0; k < input_streams.size(); ++k) {
        AVStream* st = input_streams[k]->st;
        if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        // The largest picture wins, and the first among equals. A cover image counts as 1, so a
        // 320x240 video, with 76800, beats a 3000x3000 cover.
        int64_t a = (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
                        ? 1
                        : static_cast<int64_t>(st->codecpar->width) * st->codecpar->height;
        if (a > aire) {
          aire = a;
          best = static_cast<int>(k);
        }
      }
      if (best >= 0) NewVideoStream(oc, best);
    }
    if (!audioOff && av_guess_codec(oc->oformat, nullptr, nom.c_str(), nullptr, AVMEDIA_TYPE_AUDIO) != AV_CODEC_ID_NONE) {
      // The audio stream with the most channels wins; on a tie the earlier one stays.
      int best = -1, canaux = -1;
      for (size_t k = 0; k < input_streams.size(); ++k) {
        AVStream* st = input_streams[k]->st;
        if (st->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (st->codecpar->ch_layout.nb_channels > canaux) {
          canaux = st->codecpar->ch_layout.nb_channels;
          best = static_cast<int>(k);
        }
      }
      if (best >= 0) NewAudioStream(oc, best);
    }
    const std::string& sname = o.SubtitleOptions.SubtitleCodecName;
    if (!subOff && (oc->oformat->subtitle_codec != AV_CODEC_ID_NONE || !sname.empty())) {
      const AVCodec* enc = sname.empty() ? avcodec_find_encoder(oc->oformat->subtitle_codec)
                                         : avcodec_find_encoder_by_name(sname.c_str());
      const AVCodecDescriptor* outDesc = enc ? avcodec_descriptor_get(enc->id) : nullptr;
      int outProps = outDesc ? outDesc->props & (AV_CODEC_PROP_TEXT_SUB | AV_CODEC_PROP_BITMAP_SUB) : 0;
      for (size_t k = 0; k < input_streams.size(); ++k) {
        AVStream* st = input_streams[k]->st;
        if (st->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) continue;
        const AVCodecDescriptor* inDesc = avcodec_descriptor_get(st->codecpar->codec_id);
        int inProps = inDesc ? inDesc->props & (AV_CODEC_PROP_TEXT_SUB | AV_CODEC_PROP_BITMAP_SUB) : 0;
        // Text and bitmap subtitles cannot be turned into each other, so the first stream of the
        // same kind as the encoder is taken. A codec named by the user, or a kind unknown on
        // either side, lets the stream through without this test.
        if (!sname.empty() || (inProps & outProps) || !inProps || !outProps) {
          NewSubtitleStream(oc, static_cast<int>(k));
          break;
        }
      }
    }
  }

  for (const std::string& l : o.MetaData) av_dict_set(&oc->metadata, NomOption(l).c_str(), ValeurOption(l).c_str(), 0);
  // Formats that write a numbered series of files need a number pattern such as %03d in the name.
  if ((oc->oformat->flags & AVFMT_NEEDNUMBER) && !av_filename_number_test(nom.c_str())) Echec("unexpected error");
  if (!f->live && !(oc->oformat->flags & AVFMT_NOFILE)) {
    std::filesystem::path dossier = std::filesystem::path(nom).parent_path();
    if (!dossier.empty() && nom.rfind("stream", 0) != 0) {
      std::error_code ec;
      // An error is not reported here; if the folder cannot be created, the opening below fails
      // and gives the message.
      std::filesystem::create_directories(dossier, ec);
    }
    AVDictionary* protos = nullptr;
    // Restricts the output to local files, as is done for the inputs opened by name.
    av_dict_set(&protos, "protocol_whitelist", "file", 0);
    int r = avio_open2(&oc->pb, nom.c_str(), AVIO_FLAG_WRITE, nullptr, &protos);
    av_dict_free(&protos);
    if (r < 0) Echec(Format("Could not write to file %s", nom.c_str()));
  }
  // Seconds to microseconds: 0.5 gives 500000.
  if (o.MuxerOptions.MuxPreload != 0)
    av_dict_set_int(&f->opts, "preload", std::llround(static_cast<double>(o.MuxerOptions.MuxPreload) * 1e6), 0);
  oc->max_delay = 700000;
  // Stream creation has finished with these options, and the file holds its own copy of the format
  // options.
  av_dict_free(&format_opts);
  av_dict_free(&codec_opts);
}

// --- reader threads ---

void TConversion::InitInputThreads() {
  // A single input needs no thread: GetInputPacket reads it directly.
  if (input_files.size() < 2) return;
  for (auto& f : input_files) {
    AVFormatContext* ic = f->ctx;
    // A source that cannot seek is taken as live and must not hold up the other files. Without an
    // I/O handle the input counts as live too, except for lavfi, which generates its own data.
    f->non_blocking = ic->pb ? !(ic->pb->seekable) : std::string(ic->iformat->name) != "lavfi";
    // Holds up to 16 packet pointers; a full queue makes the reader wait, which bounds the memory
    // used.
    if (av_thread_message_queue_alloc(&f->in_thread_queue, 16, sizeof(AVPacket*)) < 0)
      Echec("Could not alloc memory for stream options.");
    // The thread keeps plain pointers to the file and the converter, so it has to end before
    // either is destroyed.
    InputFile* fp = f.get();
    TAVConverter* conv = &c;
    f->thread = std::thread([fp, conv] {
      TLoggerAVPose logger([conv](int niveau, const std::string& ligne) { conv->WriteLog(niveau, ligne); });
      unsigned flags = fp->non_blocking ? AV_THREAD_MESSAGE_NONBLOCK : 0;
      for (;;) {
        AVPacket* pkt = av_packet_alloc();
        int r = pkt ? av_read_frame(fp->ctx, pkt) : AVERROR(ENOMEM);
        // The source has nothing at the moment; the short pause keeps the loop from using a whole
        // processor core.
        if (r == AVERROR(EAGAIN)) {
          av_packet_free(&pkt);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        if (r < 0) {
          av_packet_free(&pkt);
          // The receiver still gets the packets already queued and only then this code, so the end
          // of the file reaches ProcessInput in its proper place.
          av_thread_message_queue_set_err_recv(fp->in_thread_queue, r);
          return;
        }
        r = av_thread_message_queue_send(fp->in_thread_queue, &pkt, flags);
        // The queue is full: the reader switches to blocking sends, for this packet and the later
        // ones, so that the packet is not lost.
        if (flags && r == AVERROR(EAGAIN)) {
          flags = 0;
          r = av_thread_message_queue_send(fp->in_thread_queue, &pkt, 0);
        }
        // Ownership passes to the queue only when the send succeeds, so a refused packet is
        // released here. A refusal is also how FreeInputThreads ends this loop.
        if (r < 0) {
          av_packet_free(&pkt);
          av_thread_message_queue_set_err_recv(fp->in_thread_queue, r);
          return;
        }
      }
    });
  }
  threads_started = true;
}

void TConversion::FreeInputThreads() {
  if (!threads_started) return;
  // Clearing the flag first makes a second call, such as the one from the destructor, do nothing.
  threads_started = false;
  for (auto& f : input_files) {
    if (!f->in_thread_queue) continue;
    // Makes later sends fail and wakes a reader that is waiting on a full queue; without it the
    // join below could wait forever.
    av_thread_message_queue_set_err_send(f->in_thread_queue, AVERROR_EOF);
    AVPacket* pkt = nullptr;
    while (av_thread_message_queue_recv(f->in_thread_queue, &pkt, AV_THREAD_MESSAGE_NONBLOCK) >= 0)
      av_packet_free(&pkt);
    if (f->thread.joinable()) f->thread.join();
    f->joined = true;
    // packets queued while the thread was leaving
    while (av_thread_message_queue_recv(f->in_thread_queue, &pkt, AV_THREAD_MESSAGE_NONBLOCK) >= 0)
      av_packet_free(&pkt);
    // Also sets the pointer to null, so the InputFile destructor does not free the queue a second
    // time.
    av_thread_message_queue_free(&f->in_thread_queue);
  }
}

// On success the caller owns the packet. EAGAIN means there is nothing to take now, and another
// error that the file has ended or failed.
int TConversion::GetInputPacket(InputFile* f, AVPacket** pkt) {
  if (f->rate_emu) {
    for (int k = 0; k < f->nb_streams; ++k) {
      InputStream* ist = input_streams[static_cast<size_t>(f->ist_index + k)].get();
      if (ist->dts == AV_NOPTS_VALUE) continue;
      // Reading at natural speed: a stream whose clock stands at 5 s when only 3 s have passed
      // since its start holds back the whole file.
      if (ist->dts > av_gettime_relative() - ist->start) return AVERROR(EAGAIN);
    }
  }
  // Waits for the reader thread, except for a live source, where an empty queue gives EAGAIN at
  // once.
  if (f->in_thread_queue)
    return av_thread_message_queue_recv(f->in_thread_queue, pkt, f->non_blocking ? AV_THREAD_MESSAGE_NONBLOCK : 0);
  *pkt = av_packet_alloc();
  if (!*pkt) return AVERROR(ENOMEM);
  int r = av_read_frame(f->ctx, *pkt);
  // Also resets the pointer to null, so the caller's TPaquet has nothing left to release.
  if (r < 0) av_packet_free(pkt);
  return r;
}

}  // namespace conv
