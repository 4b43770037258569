// Readying the streams of a conversion between the opening and the loop: copied streams take their input's
// parameters, encoded ones their filter graph's, the encoders and decoders open and the headers are written.
#include <cstring>
#include <filesystem>

#include "video/conv/Conversion.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/pixdesc.h>
#include <libavutil/timestamp.h>
}

namespace conv {

namespace {

// Does nothing when the source has no extradata, so dst then keeps what it had. The copy is a
// separate allocation, and the two parameter sets can be freed independently.
void CopieExtradata(AVCodecParameters* dst, const AVCodecParameters* src) {
  if (!src->extradata_size) return;
  // FFmpeg's bitstream readers may read past the end of extradata, hence the 64 zeroed bytes after
  // it. They are left out of extradata_size: 40 bytes of data give an allocation of 104 and a size
  // of 40.
  dst->extradata = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(src->extradata_size) + 64));
  if (!dst->extradata) Echec("failed to allocate extradata");
  std::memcpy(dst->extradata, src->extradata, static_cast<size_t>(src->extradata_size));
  dst->extradata_size = src->extradata_size;
}

// The whole file, zero-terminated, in FFmpeg's memory.
char* LitStats(const std::string& nom) {
  FILE* f = fopen(nom.c_str(), "rb");
  // Null means the file could not be opened. An empty file gives a one-byte buffer holding just
  // the terminator, so the caller can tell the two cases apart.
  if (!f) return nullptr;
  std::string t;
  char tampon[65536];
  size_t n;
  while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) t.append(tampon, n);
  fclose(f);
  // The buffer comes from av_malloc because it ends up in the encoder context's stats_in, among
  // memory handled with FFmpeg's own allocator.
  char* b = static_cast<char*>(av_malloc(t.size() + 1));
  if (!b) Echec("Could not allocate log buffer");
  std::memcpy(b, t.data(), t.size());
  b[t.size()] = 0;
  return b;
}

}  // namespace

// Opens the decoder of one input stream if something needs its frames, and resets its timestamp
// prediction in either case. TranscodeInit calls it after its loop over the outputs, since that
// loop can still set bits in decoding_needed.
void TConversion::InitInputStream(int i) {
  InputStream* ist = input_streams[static_cast<size_t>(i)].get();
  if (ist->decoding_needed) {
    if (!ist->dec) Echec("Decoder not found for input stream");
    // Bit 1 of decoding_needed is the one TranscodeInit sets for a stream that feeds an encoder.
    // The option is added for DVB subtitles in that case alone.
    if (ist->dec->id == AV_CODEC_ID_DVB_SUBTITLE && (ist->decoding_needed & 1))
      av_dict_set(&ist->decoder_opts, "compute_edt", "1", AV_DICT_DONT_OVERWRITE);
    // AV_DICT_DONT_OVERWRITE lets a thread count already present in decoder_opts win over this
    // default.
    av_dict_set(&ist->decoder_opts, "threads", "auto", AV_DICT_DONT_OVERWRITE);
    if (avcodec_open2(ist->dec_ctx, ist->dec, &ist->decoder_opts) < 0)
      Echec("Error while opening decoder for input stream");
  }
  ist->next_pts = AV_NOPTS_VALUE;
  ist->next_dts = AV_NOPTS_VALUE;
}

// Order matters throughout. Filter graphs come first, because encoders take their format from the
// graph's sink; then each output stream is set up, then encoders and bitstream filters open, then
// decoders, and headers go last, once every stream's parameters are final. Returns 0 on success
// and a negative error code from a few steps, while the other failures go through Echec, so a
// caller has to handle both.
int TConversion::TranscodeInit() {
  // An output fed by a filter graph has no source of its own (source_index below 0). If the graph
  // has exactly one input, that input is unambiguous and becomes the source, so the steps below
  // can take disposition and bit depth from it. With two or more inputs the index stays negative
  // and ist is null below.
  for (auto& fg : filtergraphs)
    for (auto& of : fg->outputs)
      if (of->ost && of->ost->source_index < 0 && fg->inputs.size() == 1) {
        InputStream* ist = fg->inputs[0]->ist;
        for (size_t k = 0; k < input_streams.size(); ++k)
          if (input_streams[k].get() == ist) of->ost->source_index = static_cast<int>(k);
      }
  // With rate emulation each input stream notes its own start on the relative clock, in
  // microseconds.
  if (o.RateEmu)
    for (auto& ist : input_streams) ist->start = av_gettime_relative();
  // An output without streams is an error unless its format declares, through AVFMT_NOSTREAMS,
  // that it can do without them.
  for (auto& of : output_files)
    if (of->ctx->nb_streams == 0 && !(of->ctx->oformat->flags & AVFMT_NOSTREAMS))
      Echec("Output file does not contain any stream");
  // This covers the graphs that exist already. Simple graphs are created and configured one by one
  // in the loop below, for encoded streams that have no filter.
  for (auto& fg : filtergraphs) {
    int r = ConfigureFiltergraph(fg.get());
    if (r < 0) return r;
  }

  for (size_t k = 0; k < output_streams.size(); ++k) {
    OutputStream* ost = output_streams[k].get();
    OutputFile* of = output_files[static_cast<size_t>(ost->file_index)].get();
    AVFormatContext* oc = of->ctx;
    InputStream* ist = ost->source_index >= 0 ? input_streams[static_cast<size_t>(ost->source_index)].get() : nullptr;
    AVCodecContext* enc = ost->enc_ctx;
    if (ist) {
      ost->st->disposition = ist->st->disposition;
      enc->bits_per_raw_sample = ist->dec_ctx->bits_per_raw_sample;
      enc->chroma_sample_location = ist->dec_ctx->chroma_sample_location;
    } else {
      // Without an input to inherit from, an audio or video stream is marked default only if it is
      // the sole stream of its type in this output. With two audio streams, neither gets the mark
      // here.
      bool autre = false;
      for (unsigned j = 0; j < oc->nb_streams; ++j)
        if (oc->streams[j] != ost->st && oc->streams[j]->codecpar->codec_type == ost->st->codecpar->codec_type)
          autre = true;
      AVMediaType t = ost->st->codecpar->codec_type;
      if (!autre && (t == AVMEDIA_TYPE_AUDIO || t == AVMEDIA_TYPE_VIDEO)) ost->st->disposition = AV_DISPOSITION_DEFAULT;
    }

    if (ost->stream_copy) {
      if (!ist) Echec("Stream copy requested for output stream");
      AVCodecParameters* par = ost->st->codecpar;
      const AVCodecParameters* ipar = ist->st->codecpar;
      AVCodecContext* dec = ist->dec_ctx;
      uint32_t tag = par->codec_tag;
      par->codec_id = ipar->codec_id;
      par->codec_type = ipar->codec_type;
      // A tag already set on the output is kept. Otherwise the input's tag is reused if the
      // container has no tag table, if its table maps that tag to the same codec, or if it knows
      // no tag for the codec. In the remaining case the tag stays 0 and the muxer chooses, since
      // the input's tag would mean something else in this container.
      if (!tag) {
        unsigned int tagOut = 0;
        if (!oc->oformat->codec_tag || av_codec_get_id(oc->oformat->codec_tag, ipar->codec_tag) == ipar->codec_id ||
            !av_codec_get_tag2(oc->oformat->codec_tag, ipar->codec_id, &tagOut))
          tag = ipar->codec_tag;
      }
      par->codec_tag = tag;
      par->bit_rate = ipar->bit_rate;
      par->field_order = ipar->field_order;
      par->bits_per_coded_sample = ipar->bits_per_coded_sample;
      CopieExtradata(par, ipar);
      AVRational tb = ist->st->time_base;
      AVRational dtb = dec->time_base;
      int ticks = dec->ticks_per_frame > 0 ? dec->ticks_per_frame : 1;
      const char* fname = oc->oformat->name;
      if (!std::strcmp(fname, "avi")) {
        AVRational r = ist->st->r_frame_rate, a = ist->st->avg_frame_rate;
        // AVI stores frames at a fixed rate, so a fine input time base is replaced by half a
        // frame. With 25 fps, an input time base of 1/90000 and a decoder time base of 0/1, 0.02 s
        // exceeds one tick and the result is 1/50 with 2 ticks per frame.
        if (r.num && r.den && av_q2d(r) >= av_q2d(a) && 0.5 / av_q2d(r) > av_q2d(tb) &&
            (!dtb.den || 0.5 / av_q2d(r) > av_q2d(dtb)) && av_q2d(tb) < 1.0 / 500 &&
            (!dtb.den || av_q2d(dtb) < 1.0 / 500)) {
          tb = {r.den, 2 * r.num};
          ticks = 2;
        } else if (dtb.den && av_q2d(dtb) * ticks > 2 * av_q2d(tb) && av_q2d(tb) < 1.0 / 500) {
          // Same half-frame idea, built from the decoder's time base: 1/50 with 2 ticks gives
          // 2/100, which av_reduce below turns into 1/50.
          tb = {dtb.num * ticks, dtb.den * 2};
          ticks = 2;
        }
      } else if (!(oc->oformat->flags & AVFMT_VARIABLE_FPS) && std::strcmp(fname, "mov") && std::strcmp(fname, "mp4") &&
                 std::strcmp(fname, "3gp") && std::strcmp(fname, "3g2") && std::strcmp(fname, "psp") &&
                 std::strcmp(fname, "ipod") && std::strcmp(fname, "f4v")) {
        if (dtb.num && dtb.den && av_q2d(dtb) * ticks > av_q2d(tb) && av_q2d(tb) < 1.0 / 500)
          tb = {dtb.num * ticks, dtb.den};
      }
      // A timecode track counts frames, so its time base is one frame. The bounds accept values
      // below one second and above 1/121 s: 1/25 passes as 121 > 25, while 1/121 does not.
      if (par->codec_tag == MKTAG('t', 'm', 'c', 'd') && dtb.num < dtb.den && dtb.num > 0 &&
          121LL * dtb.num > dtb.den)
        tb = dtb;
      av_reduce(&tb.num, &tb.den, tb.num, tb.den, INT_MAX);
      ost->st->time_base = tb;
      enc->time_base = tb;
      enc->ticks_per_frame = ticks;
      // Stream side data, such as a display matrix, is not part of the fields copied one by one,
      // so each entry is duplicated into memory owned by the output stream.
      for (int s = 0; s < ist->st->nb_side_data; ++s) {
        const AVPacketSideData* sd = &ist->st->side_data[s];
        uint8_t* dst = av_stream_new_side_data(ost->st, sd->type, sd->size);
        if (!dst) return AVERROR(ENOMEM);
        std::memcpy(dst, sd->data, sd->size);
      }
      // The parser may be null, as FFmpeg has none for some codecs; code using it has to check.
      ost->parser = av_parser_init(par->codec_id);
      ost->parser_avctx = avcodec_alloc_context3(nullptr);
      switch (par->codec_type) {
        case AVMEDIA_TYPE_VIDEO: {
          par->format = ipar->format;
          par->color_space = ipar->color_space;
          par->color_range = ipar->color_range;
          par->color_primaries = ipar->color_primaries;
          par->color_trc = ipar->color_trc;
          par->width = ipar->width;
          par->height = ipar->height;
          par->video_delay = ipar->video_delay;
          AVRational sar;
          // A requested display aspect is converted to a pixel aspect and wins over the input's
          // values; this needs width and height set above. For 16:9 at 720x576, 16/9 * 576/720
          // gives 64/45. Next in line is the stream's value, then the codec parameters'.
          if (ost->frame_aspect_ratio.num)
            sar = av_mul_q(ost->frame_aspect_ratio, AVRational{par->height, par->width});
          else if (ist->st->sample_aspect_ratio.num)
            sar = ist->st->sample_aspect_ratio;
          else
            sar = ipar->sample_aspect_ratio;
          par->sample_aspect_ratio = ost->st->sample_aspect_ratio = sar;
          ost->st->avg_frame_rate = ist->st->avg_frame_rate;
          ost->st->r_frame_rate = ist->st->r_frame_rate;
          break;
        }
        case AVMEDIA_TYPE_AUDIO:
          if (o.AudioOptions.AudioVolume != 256) Echec("-acodec copy and -vol are incompatible (frames are not decoded)");
          av_channel_layout_copy(&par->ch_layout, &ipar->ch_layout);
          par->sample_rate = ipar->sample_rate;
          par->frame_size = ipar->frame_size;
          par->block_align = ipar->block_align;
          par->initial_padding = ipar->initial_padding;
          par->trailing_padding = ipar->trailing_padding;
          par->format = ipar->format;
          // An MP3 block_align of 1, 576 or 1152 is cleared, while one such as 417 is passed on.
          // AC-3 is cleared whatever the value.
          if ((par->block_align == 1 || par->block_align == 1152 || par->block_align == 576) &&
              par->codec_id == AV_CODEC_ID_MP3)
            par->block_align = 0;
          if (par->codec_id == AV_CODEC_ID_AC3) par->block_align = 0;
          break;
        case AVMEDIA_TYPE_SUBTITLE:
          par->width = ipar->width;
          par->height = ipar->height;
          break;
        case AVMEDIA_TYPE_DATA:
        case AVMEDIA_TYPE_ATTACHMENT:
          break;
        default:
          Echec("unknown codec type");
      }
      // A copied stream ends here, so the encoder, filter and two-pass steps below apply to
      // encoded streams only.
      continue;
    }

    if (!ost->enc) ost->enc = avcodec_find_encoder(ost->st->codecpar->codec_id);
    if (!ost->enc) Echec("Encoder codec not found for output stream");
    // The bit is added rather than assigned, so other reasons for decoding survive.
    // InitInputStream reads it later.
    if (ist) ist->decoding_needed |= 1;
    ost->encoding_needed = true;
    AVMediaType type = enc->codec_type;
    if ((type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && !ost->filter) {
      if (!ist) Echec("Error opening filters");
      // The graph just created is expected at the end of filtergraphs, where the next line picks
      // it up, and ost->filter must be set by then, as the sink is read through it below.
      InitSimpleFiltergraph(ist, ost);
      if (ConfigureFiltergraph(filtergraphs.back().get()) != 0) Echec("Error opening filters");
    }
    if (type == AVMEDIA_TYPE_VIDEO) {
      AVFilterContext* sink = ost->filter->filter;
      // The frame rate is settled in order: the one requested, the sink's, the input's
      // r_frame_rate, then 25. It must be final before the encoder's time base is derived from it.
      if (!ost->frame_rate.num) ost->frame_rate = av_buffersink_get_frame_rate(sink);
      if (!ost->frame_rate.num && ist)
        ost->frame_rate = ist->st->r_frame_rate.num ? ist->st->r_frame_rate : AVRational{25, 1};
      if (!ost->frame_rate.num || !ost->frame_rate.den) ost->frame_rate = {25, 1};
      // An encoder with a fixed list of rates gets the nearest entry, even if another rate was
      // requested.
      if (ost->enc->supported_framerates)
        ost->frame_rate = ost->enc->supported_framerates[av_find_nearest_q_idx(ost->frame_rate, ost->enc->supported_framerates)];
      // MPEG-4 has 16 bits for its time resolution, so both terms are held to 65535. 30000/1001
      // passes unchanged, whereas 1000000/33333 is approximated.
      if (ost->enc->id == AV_CODEC_ID_MPEG4)
        av_reduce(&ost->frame_rate.num, &ost->frame_rate.den, ost->frame_rate.num, ost->frame_rate.den, 65535);
    }
    switch (type) {
      case AVMEDIA_TYPE_AUDIO: {
        AVFilterContext* sink = ost->filter->filter;
        enc->sample_fmt = static_cast<AVSampleFormat>(av_buffersink_get_format(sink));
        enc->sample_rate = av_buffersink_get_sample_rate(sink);
        // The old layout is released first, because the sink's layout is written over it.
        av_channel_layout_uninit(&enc->ch_layout);
        if (av_buffersink_get_ch_layout(sink, &enc->ch_layout) < 0) Echec("Error opening filters");
        // One tick per sample, so timestamps can count samples: at 48000 Hz, 1024 samples are 1024
        // ticks.
        enc->time_base = {1, enc->sample_rate};
        break;
      }
      case AVMEDIA_TYPE_VIDEO: {
        AVFilterContext* sink = ost->filter->filter;
        enc->time_base = av_inv_q(ost->frame_rate);
        if (!enc->time_base.num && enc->time_base.den) enc->time_base = av_buffersink_get_time_base(sink);
        enc->width = av_buffersink_get_w(sink);
        enc->height = av_buffersink_get_h(sink);
        enc->sample_aspect_ratio = ost->st->sample_aspect_ratio =
            ost->frame_aspect_ratio.num ? av_mul_q(ost->frame_aspect_ratio, AVRational{enc->height, enc->width})
                                        : av_buffersink_get_sample_aspect_ratio(sink);
        enc->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(sink));
        ost->st->avg_frame_rate = ost->frame_rate;
        // The raw bit depth taken from the input above holds only while the picture is unchanged.
        // A different size or pixel format, or no input, resets it to unknown.
        if (!ist || enc->width != ist->dec_ctx->width || enc->height != ist->dec_ctx->height ||
            enc->pix_fmt != ist->dec_ctx->pix_fmt)
          enc->bits_per_raw_sample = 0;
        // the BGRA picture handed to OnVideoBuffer, and the way back
        if (c.OnVideoBuffer) {
          ost->sws_ctx = sws_getContext(enc->width, enc->height, enc->pix_fmt, enc->width, enc->height,
                                        AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
          ost->sws_ctx_chg = sws_getContext(enc->width, enc->height, AV_PIX_FMT_BGRA, enc->width, enc->height,
                                            enc->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
          // These are shifts, not divisors: for yuv420p both are 1, so a chroma plane of a
          // 1920x1080 picture is 960x540.
          const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(enc->pix_fmt);
          ost->h_sub = d ? d->log2_chroma_w : 0;
          ost->v_sub = d ? d->log2_chroma_h : 0;
          ost->frame_rgb = av_frame_alloc();
          if (!ost->frame_rgb) Echec("Can not alloc buffer");
          ost->frame_rgb->format = AV_PIX_FMT_BGRA;
          ost->frame_rgb->width = enc->width;
          ost->frame_rgb->height = enc->height;
          // Alignment 1 keeps the rows packed, for example 7680 bytes at width 1920. The bitmap
          // below receives a pointer, width and height but no stride, so padded rows would skew
          // the picture. Format and size must be set before this call.
          if (av_frame_get_buffer(ost->frame_rgb, 1) < 0) Echec("Can not alloc buffer");
          ost->bitmap = std::make_unique<TAVBitmap>(ost->frame_rgb->data[0], enc->width, enc->height);
        }
        break;
      }
      case AVMEDIA_TYPE_SUBTITLE:
        enc->time_base = {1, 1000};
        break;
      case AVMEDIA_TYPE_DATA:
        break;
      default:
        Echec("Invalid Media Type");
    }
    if (ost->pass1 || ost->pass2) {
      // The log is named after the stream's index among all outputs, so both passes must list
      // their streams in the same order to find the right file.
      ost->passlog = dossierPasses + Format("/ffmpeg2pass-%d.log", static_cast<int>(k));
      // libx264 reads and writes its statistics file itself and needs just the path. For other
      // encoders the text is loaded into stats_in, or a log file is opened for it.
      if (!std::strcmp(ost->enc->name, "libx264")) {
        av_dict_set(&ost->encoder_opts, "stats", ost->passlog.c_str(), AV_DICT_DONT_OVERWRITE);
      } else {
        // Reading comes before writing on purpose: if both passes are requested, opening with "wb"
        // would empty the log before it was loaded.
        if (ost->pass2) {
          char* b = LitStats(ost->passlog);
          if (!b) Echec(Format("Cannot read log file '%s' for pass-2 encoding", ost->passlog.c_str()));
          enc->stats_in = b;
        }
        if (ost->pass1) {
          ost->logfile = fopen(ost->passlog.c_str(), "wb");
          if (!ost->logfile) Echec(Format("Cannot write log file '%s' for pass-1 encoding", ost->passlog.c_str()));
        }
      }
    }
  }

  for (auto& up : output_streams) {
    OutputStream* ost = up.get();
    InputStream* ist = ost->source_index >= 0 ? input_streams[static_cast<size_t>(ost->source_index)].get() : nullptr;
    if (ost->encoding_needed) {
      AVCodecContext* enc = ost->enc_ctx;
      if (ist && ist->dec_ctx->subtitle_header) {
        // The extra zeroed byte terminates the header text and is not counted in
        // subtitle_header_size.
        enc->subtitle_header = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(ist->dec_ctx->subtitle_header_size) + 1));
        if (!enc->subtitle_header) Echec("can not alloc subtitle header");
        std::memcpy(enc->subtitle_header, ist->dec_ctx->subtitle_header, static_cast<size_t>(ist->dec_ctx->subtitle_header_size));
        enc->subtitle_header_size = ist->dec_ctx->subtitle_header_size;
      }
      av_dict_set(&ost->encoder_opts, "threads", "auto", AV_DICT_DONT_OVERWRITE);
      if (avcodec_open2(enc, ost->enc, &ost->encoder_opts) < 0)
        Echec("Error while opening codec for output stream - maybe incorrect parameters such as bit_rate, rate, width or height:" +
              c.LastErrorMessage());
      // frame_size is known once the encoder is open. An encoder that needs fixed-size frames then
      // has the sink regroup samples, for example 1024 at a time for AAC.
      if (ost->enc->type == AVMEDIA_TYPE_AUDIO && !(ost->enc->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) &&
          ost->filter && ost->filter->filter)
        av_buffersink_set_frame_size(ost->filter->filter, static_cast<unsigned>(enc->frame_size));
      // Has to follow avcodec_open2, which may fill in extradata and adjust fields the muxer
      // needs.
      if (avcodec_parameters_from_context(ost->st->codecpar, enc) < 0)
        Echec("Error initializing the output stream codec context.");
      // Adding 0/1 keeps the value but reduces the fraction, so 2/50 becomes 1/25.
      ost->st->time_base = av_add_q(enc->time_base, AVRational{0, 1});
    } else if (ost->stream_copy) {
      // No codec is opened for a copied stream; its options are just applied to the context.
      if (av_opt_set_dict(ost->enc_ctx, &ost->encoder_opts) < 0) Echec("Error setting up codec context options.");
    }
    if (ost->bsf) {
      // The filter's input parameters and time base must be in place before av_bsf_init; the comma
      // expression sets the time base between the two calls. The filter's output values then
      // replace the stream's, so the header describes the packets as they leave the filter.
      if (avcodec_parameters_copy(ost->bsf->par_in, ost->st->codecpar) < 0 ||
          (ost->bsf->time_base_in = ost->st->time_base, av_bsf_init(ost->bsf) < 0))
        Echec("error create bitstreamfilter");
      avcodec_parameters_copy(ost->st->codecpar, ost->bsf->par_out);
      ost->st->time_base = ost->bsf->time_base_out;
    }
  }

  for (size_t k = 0; k < input_streams.size(); ++k) InitInputStream(static_cast<int>(k));

  for (auto& f : input_files) {
    AVFormatContext* ic = f->ctx;
    for (unsigned p = 0; p < ic->nb_programs; ++p) {
      AVProgram* prog = ic->programs[p];
      bool tout = true;
      // Program indexes count within their file, so ist_index shifts them into the global list:
      // stream 1 of a file starting at 3 is input_streams[4]. A program is dropped only if every
      // stream in it is discarded, which also holds for one that lists none.
      for (unsigned k = 0; k < prog->nb_stream_indexes; ++k)
        if (!input_streams[static_cast<size_t>(f->ist_index) + prog->stream_index[k]]->discard) tout = false;
      if (tout) prog->discard = AVDISCARD_ALL;
    }
  }

  for (auto& of : output_files) {
    // Live outputs get no header here and their header flag is left alone. For the others it is
    // set only after the write succeeds.
    if (of->live) continue;
    if (avformat_write_header(of->ctx, &of->opts) < 0)
      Echec("Could not write header for output file  (incorrect codec parameters ?)" + c.LastErrorMessage());
    of->header = true;
  }
  return 0;
}

}  // namespace conv
