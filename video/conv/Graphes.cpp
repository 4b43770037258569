// The filter graphs of a conversion: a simple one per encoded audio or video stream, a complex one per line of
// ComplexFilters; their sources, sinks and the format negotiation with the encoders.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "video/av/CmdUtils.h"
#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

namespace conv {

namespace {

// Joins with "|", the separator of the filters' format lists: "a" and "b" give "a|b". An empty
// list gives an empty string, which ConfigureOutputFilter takes as no constraint.
std::string Joint(const std::vector<std::string>& v) {
  std::string r;
  for (size_t k = 0; k < v.size(); ++k) r += (k ? "|" : "") + v[k];
  return r;
}

// Returns the target itself if the list has it, else the entry that loses least against it. An
// even component count (2 or 4) is taken as a sign of alpha, whose loss then weighs in the
// comparison. The list must end with AV_PIX_FMT_NONE; an empty one returns that value.
AVPixelFormat ChoosePixelFmt(const AVPixelFormat* liste, AVPixelFormat cible) {
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(cible);
  int alpha = desc ? (desc->nb_components % 2 == 0) : 0;
  AVPixelFormat best = AV_PIX_FMT_NONE;
  for (const AVPixelFormat* p = liste; *p != AV_PIX_FMT_NONE; ++p) {
    best = av_find_best_pix_fmt_of_2(best, *p, cible, alpha, nullptr);
    if (*p == cible) return cible;
  }
  return best;
}

// The pixel formats the encoder may receive, joined by "|"; empty when any will do.
std::string ChoosePixFmts(OutputStream* ost) {
  AVCodecContext* e = ost->enc_ctx;
  // Applied to the context ahead of the other encoder options, because the compliance level tested
  // below decides which list is used.
  if (const AVDictionaryEntry* s = av_dict_get(ost->encoder_opts, "strict", nullptr, 0))
    av_opt_set(e, "strict", s->value, 0);
  static const AVPixelFormat mjpeg[] = {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV420P,
                                        AV_PIX_FMT_YUV422P, AV_PIX_FMT_NONE};
  static const AVPixelFormat ljpeg[] = {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUVJ444P,
                                        AV_PIX_FMT_YUV420P,  AV_PIX_FMT_YUV422P,  AV_PIX_FMT_YUV444P,
                                        AV_PIX_FMT_BGRA,     AV_PIX_FMT_NONE};
  const AVPixelFormat* liste = ost->enc ? ost->enc->pix_fmts : nullptr;
  // Below normal compliance these two encoders also take the plain YUV formats besides the
  // full-range YUVJ ones, so a wider list replaces the one they declare.
  if (ost->enc && e->strict_std_compliance < FF_COMPLIANCE_NORMAL) {
    if (ost->enc->id == AV_CODEC_ID_MJPEG) liste = mjpeg;
    else if (ost->enc->id == AV_CODEC_ID_LJPEG) liste = ljpeg;
  }
  // A requested format yields a single name, replaced by the nearest supported one if need be.
  // Without a list the request passes unchanged.
  if (e->pix_fmt != AV_PIX_FMT_NONE) {
    AVPixelFormat f = liste ? ChoosePixelFmt(liste, e->pix_fmt) : e->pix_fmt;
    const char* n = av_get_pix_fmt_name(f);
    return n ? n : "";
  }
  std::vector<std::string> noms;
  for (const AVPixelFormat* p = liste; p && *p != AV_PIX_FMT_NONE; ++p) noms.push_back(av_get_pix_fmt_name(*p));
  return Joint(noms);
}

std::string ChooseSampleFmts(OutputStream* ost) {
  AVCodecContext* e = ost->enc_ctx;
  // A requested sample format is returned as it is, without being looked up in the encoder's list;
  // ChooseSampleRates treats a requested rate in the same way.
  if (e->sample_fmt != AV_SAMPLE_FMT_NONE) return av_get_sample_fmt_name(e->sample_fmt);
  std::vector<std::string> noms;
  for (const AVSampleFormat* p = ost->enc ? ost->enc->sample_fmts : nullptr; p && *p != AV_SAMPLE_FMT_NONE; ++p)
    noms.push_back(av_get_sample_fmt_name(*p));
  return Joint(noms);
}

std::string ChooseSampleRates(OutputStream* ost) {
  AVCodecContext* e = ost->enc_ctx;
  if (e->sample_rate) return std::to_string(e->sample_rate);
  std::vector<std::string> v;
  // The encoder's list ends with a 0, and a null list means that it states no preference.
  for (const int* p = ost->enc ? ost->enc->supported_samplerates : nullptr; p && *p; ++p) v.push_back(std::to_string(*p));
  return Joint(v);
}

std::string ChooseChannelLayouts(OutputStream* ost) {
  AVCodecContext* e = ost->enc_ctx;
  // Layouts are written as hexadecimal channel masks, stereo being 0x3. Just the native order has
  // such a mask, so entries in another order are left out of the list below.
  if (e->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) return Format("0x%llx", static_cast<unsigned long long>(e->ch_layout.u.mask));
  std::vector<std::string> v;
  for (const AVChannelLayout* p = ost->enc ? ost->enc->ch_layouts : nullptr; p && p->nb_channels; ++p)
    if (p->order == AV_CHANNEL_ORDER_NATIVE) v.push_back(Format("0x%llx", static_cast<unsigned long long>(p->u.mask)));
  return Joint(v);
}

// Frees the pad list on each of the early returns in ConfigureFiltergraph. A pad that must live
// longer has to be unlinked from the list first.
struct TInOut {
  AVFilterInOut* l = nullptr;
  ~TInOut() { avfilter_inout_free(&l); }
};

}  // namespace

// Stores the description alone; the graph stays null, which is how ConfigureFiltergraphs
// recognises that it has still to be built.
void TConversion::AddComplexFiltergraph(const std::string& description) {
  auto fg = std::make_unique<FilterGraph>();
  fg->index = static_cast<int>(filtergraphs.size());
  fg->graph_desc = description;
  filtergraphs.push_back(std::move(fg));
}

int TConversion::ConfigureFiltergraphs() {
  for (auto& fg : filtergraphs)
    if (!fg->graph) {
      int r = ConfigureFiltergraph(fg.get());
      if (r < 0) return r;
    }
  return 0;
}

// Ties one input stream to one output stream. The graph owns both filter ends while the streams
// keep plain pointers to them, so the graph must outlive their use. Those pointers stay valid
// after the moves, because a unique_ptr moves without relocating its object.
void TConversion::InitSimpleFiltergraph(InputStream* ist, OutputStream* ost) {
  auto fg = std::make_unique<FilterGraph>();
  fg->index = static_cast<int>(filtergraphs.size());
  auto of = std::make_unique<OutputFilter>();
  of->ost = ost;
  of->graph = fg.get();
  of->type = ost->st->codecpar->codec_type;
  ost->filter = of.get();
  fg->outputs.push_back(std::move(of));
  auto in = std::make_unique<InputFilter>();
  in->ist = ist;
  in->graph = fg.get();
  in->type = ist->st->codecpar->codec_type;
  ist->filters.push_back(in.get());
  fg->inputs.push_back(std::move(in));
  filtergraphs.push_back(std::move(fg));
}

void TConversion::InitInputFilter(FilterGraph* fg, AVFilterInOut* in) {
  AVMediaType type = avfilter_pad_get_type(in->filter_ctx->input_pads, in->pad_idx);
  if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
    Echec("Only video and audio filters supported currently.");
  InputStream* ist = nullptr;
  if (in->name) {
    char* fin = nullptr;
    // A label is a file index with an optional stream specifier: "0:a" gives index 0 and specifier
    // "a", while "1" gives index 1 and an empty specifier. A label that does not start with a
    // number is refused.
    long idx = std::strtol(in->name, &fin, 0);
    if (fin == in->name || idx < 0 || idx >= static_cast<long>(input_files.size()))
      Echec("Invalid file index in filtergraph description");
    const char* spec = *fin == ':' ? fin + 1 : fin;
    AVFormatContext* ic = input_files[static_cast<size_t>(idx)]->ctx;
    for (unsigned k = 0; k < ic->nb_streams; ++k) {
      AVStream* st = ic->streams[k];
      // The specifier alone may fit streams of several kinds, so the pad's type must agree too.
      // The first match wins, and ist_index turns its position in the file into one in
      // input_streams.
      if (st->codecpar->codec_type == type && MatchStreamSpecifier(ic, st, spec) == 1) {
        ist = input_streams[static_cast<size_t>(input_files[static_cast<size_t>(idx)]->ist_index) + k].get();
        break;
      }
    }
    if (!ist) Echec("Steram specifier in filtergraph description");
  } else {
    // A pad without a label takes the first stream of its type that is still discarded, that is,
    // not yet claimed. Clearing discard below makes the next such pad move on to another stream.
    for (auto& s : input_streams)
      if (s->st->codecpar->codec_type == type && s->discard) {
        ist = s.get();
        break;
      }
    if (!ist) Echec("cannot find a matching stream for unlabeled input pad on filter");
  }
  ist->discard = false;
  // Tells the demuxer to deliver this stream's packets again. The bit is added to decoding_needed
  // with an or, so reasons already recorded there are kept.
  ist->st->discard = AVDISCARD_DEFAULT;
  ist->decoding_needed |= 2;
  auto f = std::make_unique<InputFilter>();
  f->ist = ist;
  f->graph = fg;
  f->type = type;
  ist->filters.push_back(f.get());
  fg->inputs.push_back(std::move(f));
}

// Second half of the setup of a complex graph's output: ConfigureFiltergraph left the open pad in
// out_tmp, and here it receives a new output stream and its sink. The -1 marks a stream without a
// single input stream as its source.
void TConversion::InitOutputFilter(OutputFilter* ofilter, AVFormatContext* oc) {
  AVMediaType type = avfilter_pad_get_type(ofilter->out_tmp->filter_ctx->output_pads, ofilter->out_tmp->pad_idx);
  OutputStream* ost;
  if (type == AVMEDIA_TYPE_VIDEO) ost = NewVideoStream(oc, -1);
  else if (type == AVMEDIA_TYPE_AUDIO) ost = NewAudioStream(oc, -1);
  else Echec("Only video and audio filters are supported");
  ost->source_index = -1;
  ost->filter = ofilter;
  // Must be set before ConfigureOutputFilter, which reads the encoder's settings through
  // ofilter->ost.
  ofilter->ost = ost;
  ofilter->type = type;
  // Filtered frames exist just in decoded form, so they have to be encoded and cannot be copied.
  if (ost->stream_copy) Echec("Stream copy requested for output stream");
  if (ConfigureOutputFilter(ofilter->graph, ofilter, ofilter->out_tmp) < 0) Echec("Error configuring filter.");
  avfilter_inout_free(&ofilter->out_tmp);
}

bool TConversion::IstInFiltergraph(FilterGraph* fg, InputStream* ist) {
  return std::any_of(fg->inputs.begin(), fg->inputs.end(), [&](const auto& i) { return i->ist == ist; });
}

int TConversion::SendFilterEof(InputStream* ist) {
  for (InputFilter* f : ist->filters) {
    if (!f->filter) continue;
    // A null frame tells the buffer source that its input has ended. An input whose graph is not
    // built yet has no source filter and is passed over.
    int r = av_buffersrc_add_frame(f->filter, nullptr);
    if (r < 0) return r;
  }
  return 0;
}

int TConversion::ConfigureFiltergraph(FilterGraph* fg) {
  const bool simple = fg->Simple();
  // Read before the old graph is freed, since afterwards a first build and a rebuild would look
  // the same.
  const bool first = !fg->graph;
  std::string desc = simple ? fg->outputs.at(0)->ost->avfilter : fg->graph_desc;
  avfilter_graph_free(&fg->graph);
  fg->graph = avfilter_graph_alloc();
  if (!fg->graph) Echec("Can not allocate memory for filter graph");
  if (simple) {
    OutputStream* ost = fg->outputs[0]->ost;
    // For the scalers that libavfilter inserts by itself; the explicit scale filter receives the
    // same flags in ConfigureOutputFilter.
    fg->graph->scale_sws_opts = av_strdup(Format("flags=0x%X", static_cast<unsigned>(ost->sws_flags)).c_str());
    if (const AVDictionaryEntry* t = av_dict_get(ost->encoder_opts, "threads", nullptr, 0))
      av_opt_set(fg->graph, "threads", t->value, 0);
  }
  TInOut inputs, outputs;
  // Pads that the description leaves unconnected come back in the two lists, to be joined to
  // sources and sinks below.
  int r = avfilter_graph_parse2(fg->graph, desc.c_str(), &inputs.l, &outputs.l);
  if (r < 0) return r;
  if (simple && (!inputs.l || inputs.l->next || !outputs.l || outputs.l->next))
    Echec("simple filtergraph does not have exactly one input and output");
  // Streams are chosen on the first build alone. A rebuild reuses the entries of fg->inputs, and
  // running this again would add duplicates.
  if (!simple && first)
    for (AVFilterInOut* cur = inputs.l; cur; cur = cur->next) InitInputFilter(fg, cur);
  int i = 0;
  // Pads and inputs are paired by position, which holds on a rebuild because the same description
  // is parsed again. More pads than inputs is an error.
  for (AVFilterInOut* cur = inputs.l; cur; cur = cur->next, ++i) {
    if (static_cast<size_t>(i) >= fg->inputs.size()) return AVERROR(EINVAL);
    r = ConfigureInputFilter(fg, fg->inputs[static_cast<size_t>(i)].get(), cur);
    if (r < 0) return r;
  }
  // Here the output streams are already known, so the sinks can be attached and the finished graph
  // checked and its formats negotiated by avfilter_graph_config.
  if (simple || !first) {
    int j = 0;
    for (AVFilterInOut* cur = outputs.l; cur; cur = cur->next, ++j) {
      if (static_cast<size_t>(j) >= fg->outputs.size()) return AVERROR(EINVAL);
      r = ConfigureOutputFilter(fg, fg->outputs[static_cast<size_t>(j)].get(), cur);
      if (r < 0) return r;
    }
    r = avfilter_graph_config(fg->graph, nullptr);
    if (r < 0) return r;
  } else {
    // On the first build of a complex graph the output streams do not exist yet. Each pad is
    // unlinked, so that the list's destructor does not free it, and waits in out_tmp for
    // InitOutputFilter. The graph is not configured in this pass.
    while (AVFilterInOut* cur = outputs.l) {
      outputs.l = cur->next;
      cur->next = nullptr;
      auto of = std::make_unique<OutputFilter>();
      of->graph = fg;
      of->out_tmp = cur;
      of->type = avfilter_pad_get_type(cur->filter_ctx->output_pads, cur->pad_idx);
      fg->outputs.push_back(std::move(of));
    }
  }
  // An encoder with a fixed frame size needs exactly that many samples per frame, 1024 for
  // instance, so the sink is told to regroup them. A frame_size of 0 sets nothing, and neither
  // does an output still without its sink.
  for (auto& of : fg->outputs) {
    OutputStream* ost = of->ost;
    if (of->filter && ost && ost->enc && ost->enc->type == AVMEDIA_TYPE_AUDIO &&
        !(ost->enc->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && ost->enc_ctx->frame_size)
      av_buffersink_set_frame_size(of->filter, static_cast<unsigned>(ost->enc_ctx->frame_size));
  }
  return 0;
}

int TConversion::ConfigureInputFilter(FilterGraph* fg, InputFilter* ifilter, AVFilterInOut* in) {
  InputStream* ist = ifilter->ist;
  if (!ist->dec)
    Echec(Format("No decoder for stream #%d:%d, filtering impossible", ist->file_index, ist->st->index));
  AVMediaType type = avfilter_pad_get_type(in->filter_ctx->input_pads, in->pad_idx);
  std::string nom = Format("graph %d input from stream %d:%d", fg->index, ist->file_index, ist->st->index);
  int r;
  AVFilterContext* dernier;
  if (type == AVMEDIA_TYPE_VIDEO) {
    AVRational tb = ist->st->time_base;
    AVRational fr = av_guess_frame_rate(input_files[static_cast<size_t>(ist->file_index)]->ctx, ist->st, nullptr);
    // The stream's aspect ratio goes before the decoder's. A denominator of 0 would be an invalid
    // fraction, so it becomes 0/1, which means unknown.
    AVRational sar = ist->st->sample_aspect_ratio.den ? ist->st->sample_aspect_ratio : ist->dec_ctx->sample_aspect_ratio;
    if (!sar.den) sar = {0, 1};
    int flags = 2 | ((ist->dec_ctx->flags & AV_CODEC_FLAG_BITEXACT) ? 524288 : 0);
    std::string args = Format("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d:sws_param=flags=%d",
                              ist->resample_width, ist->resample_height, ist->resample_pix_fmt, tb.num, tb.den,
                              sar.num, sar.den, flags);
    if (fr.num && fr.den) args += Format(":frame_rate=%d/%d", fr.num, fr.den);
    r = avfilter_graph_create_filter(&ifilter->filter, avfilter_get_by_name("buffer"), nom.c_str(), args.c_str(),
                                     nullptr, fg->graph);
    if (r < 0) return r;
    // dernier is the end of the chain built so far; each filter added is linked to it and takes
    // its place. The deinterlacer therefore sits right after the source, ahead of the described
    // filters.
    dernier = ifilter->filter;
    if (o.VideoOptions.Deinterlace) {
      AVFilterContext* yadif = nullptr;
      r = avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"),
                                       Format("deinterlace input from stream %d:%d", ist->file_index, ist->st->index).c_str(),
                                       "", nullptr, fg->graph);
      if (r < 0) return r;
      if ((r = avfilter_link(dernier, 0, yadif, 0)) < 0) return r;
      dernier = yadif;
    }
  } else if (type == AVMEDIA_TYPE_AUDIO) {
    AVCodecContext* d = ist->dec_ctx;
    // The source's time base is one sample: a 48000 Hz decoder gives
    // "time_base=1/48000:sample_rate=48000". Frames sent into it must carry their pts in that
    // unit.
    std::string args = Format("time_base=%d/%d:sample_rate=%d:sample_fmt=%s", 1, d->sample_rate, d->sample_rate,
                              av_get_sample_fmt_name(d->sample_fmt) ? av_get_sample_fmt_name(d->sample_fmt) : "none");
    // Without a native layout there is no mask to give, so the bare channel count is passed
    // instead.
    if (d->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
      args += Format(":channel_layout=0x%llx", static_cast<unsigned long long>(d->ch_layout.u.mask));
    else
      args += Format(":channels=%d", d->ch_layout.nb_channels);
    r = avfilter_graph_create_filter(&ifilter->filter, avfilter_get_by_name("abuffer"), nom.c_str(), args.c_str(),
                                     nullptr, fg->graph);
    if (r < 0) return r;
    dernier = ifilter->filter;
  } else {
    return -1;
  }
  return avfilter_link(dernier, 0, in->filter_ctx, static_cast<unsigned>(in->pad_idx));
}

int TConversion::ConfigureOutputFilter(FilterGraph* fg, OutputFilter* ofilter, AVFilterInOut* out) {
  OutputStream* ost = ofilter->ost;
  AVMediaType type = avfilter_pad_get_type(out->filter_ctx->output_pads, out->pad_idx);
  std::string nom = Format("output stream %d:%d", ost->file_index, ost->index);
  // dernier and pad together name the open end of the chain. The inserted filters have a single
  // output, so pad returns to 0 after each of them.
  AVFilterContext* dernier = out->filter_ctx;
  int pad = out->pad_idx;
  int r;
  if (type == AVMEDIA_TYPE_VIDEO) {
    r = avfilter_graph_create_filter(&ofilter->filter, avfilter_get_by_name("buffersink"), nom.c_str(), nullptr,
                                     nullptr, fg->graph);
    if (r < 0) return r;
    AVCodecContext* e = ost->enc_ctx;
    // One dimension set is enough to insert the scaler; the scale filter reads a 0 as the input's
    // own size.
    if (e->width || e->height) {
      AVFilterContext* scale = nullptr;
      r = avfilter_graph_create_filter(&scale, avfilter_get_by_name("scale"),
                                       Format("scaler for output stream %d:%d", ost->file_index, ost->index).c_str(),
                                       Format("%d:%d:0x%X", e->width, e->height, static_cast<unsigned>(ost->sws_flags)).c_str(),
                                       nullptr, fg->graph);
      if (r < 0) return r;
      if ((r = avfilter_link(dernier, static_cast<unsigned>(pad), scale, 0)) < 0) return r;
      dernier = scale;
      pad = 0;
    }
    std::string fmts = ChoosePixFmts(ost);
    // The format filter restricts the choice to what the encoder takes, and libavfilter then
    // converts where needed. An empty string means that any format will do, so no filter is added.
    if (!fmts.empty()) {
      AVFilterContext* format = nullptr;
      r = avfilter_graph_create_filter(&format, avfilter_get_by_name("format"), "format", fmts.c_str(), nullptr,
                                       fg->graph);
      if (r < 0) return r;
      if ((r = avfilter_link(dernier, static_cast<unsigned>(pad), format, 0)) < 0) return r;
      dernier = format;
      pad = 0;
    }
  } else if (type == AVMEDIA_TYPE_AUDIO) {
    // Allocated without being initialised, because all_channel_counts has to be set before
    // avfilter_init_str. It lets the sink accept layouts known by their channel count alone.
    ofilter->filter = avfilter_graph_alloc_filter(fg->graph, avfilter_get_by_name("abuffersink"), nom.c_str());
    if (!ofilter->filter) return AVERROR(ENOMEM);
    av_opt_set_int(ofilter->filter, "all_channel_counts", 1, AV_OPT_SEARCH_CHILDREN);
    if ((r = avfilter_init_str(ofilter->filter, nullptr)) < 0) return r;
    AVCodecContext* e = ost->enc_ctx;
    // A bare channel count becomes the default layout for that number, 2 giving stereo, so that
    // ChooseChannelLayouts has a mask to return. The count is saved first because the uninit call
    // clears it.
    if (e->ch_layout.nb_channels && e->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      int n = e->ch_layout.nb_channels;
      av_channel_layout_uninit(&e->ch_layout);
      av_channel_layout_default(&e->ch_layout, n);
    }
    std::string sf = ChooseSampleFmts(ost), sr = ChooseSampleRates(ost), cl = ChooseChannelLayouts(ost);
    // Each constraint is added just when it is known, for example
    // "sample_fmts=s16:sample_rates=44100|48000:". With none of the three the chain goes straight
    // to the sink.
    if (!sf.empty() || !sr.empty() || !cl.empty()) {
      std::string args;
      if (!sf.empty()) args += Format("sample_fmts=%s:", sf.c_str());
      if (!sr.empty()) args += Format("sample_rates=%s:", sr.c_str());
      if (!cl.empty()) args += Format("channel_layouts=%s:", cl.c_str());
      AVFilterContext* format = nullptr;
      r = avfilter_graph_create_filter(
          &format, avfilter_get_by_name("aformat"),
          Format("audio format for output stream %d:%d", ost->file_index, ost->index).c_str(), args.c_str(), nullptr,
          fg->graph);
      if (r < 0) return r;
      if ((r = avfilter_link(dernier, static_cast<unsigned>(pad), format, 0)) < 0) return r;
      dernier = format;
      pad = 0;
    }
  } else {
    return -1;
  }
  return avfilter_link(dernier, static_cast<unsigned>(pad), ofilter->filter, 0);
}

}  // namespace conv
