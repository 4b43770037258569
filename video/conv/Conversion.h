#pragma once
// The working tables of one conversion (inputs, streams, outputs, filter graphs, maps, option dictionaries) and the
// steps that open, prepare and run it. One object per conversion, made on the conversion thread: its destructor
// frees whatever was opened, however far the conversion got.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/threadmessage.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include "platform/ffmpeg/BaseAV.h"
#include "video/av/AVBitmap.h"
#include "video/conv/AVConverter.h"

// Held for the opening phase, the stream preparation, the encoding calls of video and subtitles, the writes and
// the release of packets: one conversion at a time in these sections.
std::recursive_mutex& AVMutex();

namespace conv {

struct InputStream;
struct OutputStream;
struct FilterGraph;

struct InputFilter {
  AVFilterContext* filter = nullptr;
  InputStream* ist = nullptr;
  FilterGraph* graph = nullptr;
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
};

struct OutputFilter {
  AVFilterContext* filter = nullptr;
  OutputStream* ost = nullptr;
  FilterGraph* graph = nullptr;
  AVFilterInOut* out_tmp = nullptr;  // parsed output of a complex graph not bound yet
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  ~OutputFilter() { avfilter_inout_free(&out_tmp); }
};

struct FilterGraph {
  int index = 0;
  std::string graph_desc;  // empty for a simple graph
  AVFilterGraph* graph = nullptr;
  std::vector<std::unique_ptr<InputFilter>> inputs;
  std::vector<std::unique_ptr<OutputFilter>> outputs;
  ~FilterGraph() { avfilter_graph_free(&graph); }
  bool Simple() const;
};

struct InputFile {
  AVFormatContext* ctx = nullptr;
  bool eof_reached = false;
  int eagain = 0;
  int ist_index = 0;
  int64_t ts_offset = 0;
  int64_t last_ts = AV_NOPTS_VALUE;
  int64_t recording_time = INT64_MAX;
  int nb_streams = 0;
  int rate_emu = 0;
  std::thread thread;
  AVThreadMessageQueue* in_thread_queue = nullptr;
  bool joined = false;
  bool non_blocking = false;
  ~InputFile();
};

struct InputStream {
  int file_index = 0;
  AVStream* st = nullptr;
  bool discard = true;
  int decoding_needed = 0;  // 1: for an output stream, 2: for a complex graph
  AVCodecContext* dec_ctx = nullptr;
  const AVCodec* dec = nullptr;
  AVFrame* decoded_frame = nullptr;
  AVFrame* filter_frame = nullptr;
  int64_t start = 0;
  int64_t next_dts = AV_NOPTS_VALUE, dts = 0, next_pts = AV_NOPTS_VALUE, pts = 0;
  bool saw_first_ts = false;
  int wrap_correction_done = 0;
  int64_t filter_in_rescale_delta_last = AV_NOPTS_VALUE;
  double ts_scale = 1.0;
  AVDictionary* decoder_opts = nullptr;
  int resample_width = 0, resample_height = 0, resample_pix_fmt = -1;
  int resample_sample_fmt = -1, resample_sample_rate = 0;
  AVChannelLayout resample_ch_layout{};
  std::vector<InputFilter*> filters;
  int64_t nb_packets = 0;
  bool got_output = false;
  ~InputStream();
};

struct OutputFile {
  AVFormatContext* ctx = nullptr;
  AVDictionary* opts = nullptr;
  int ost_index = 0;
  int64_t recording_time = INT64_MAX;
  int64_t limit_filesize = INT64_MAX;
  bool live = false;       // packets go to the live queue
  bool header = false;     // the header was written
  ~OutputFile();
};

struct OutputStream {
  int file_index = 0;
  int index = 0;
  int source_index = -1;
  AVStream* st = nullptr;
  bool encoding_needed = false;
  int64_t frame_number = 0;
  InputStream* sync_ist = nullptr;
  int64_t sync_opts = 0;
  int64_t last_mux_dts = AV_NOPTS_VALUE;
  AVBSFContext* bsf = nullptr;  // the chain of the stream's bitstream filters, or none
  AVCodecContext* enc_ctx = nullptr;
  const AVCodec* enc = nullptr;
  int64_t max_frames = INT64_MAX;
  AVFrame* filtered_frame = nullptr;
  AVFrame* last_frame = nullptr;
  int last_dropped = 0;
  int64_t last_nb0_frames[3] = {0, 0, 0};
  AVRational frame_rate{0, 0};
  AVRational frame_aspect_ratio{0, 0};
  FILE* logfile = nullptr;
  OutputFilter* filter = nullptr;
  std::string avfilter;
  int h_sub = 0, v_sub = 0;
  SwsContext* sws_ctx = nullptr;
  SwsContext* sws_ctx_chg = nullptr;
  AVFrame* frame_rgb = nullptr;
  std::unique_ptr<TAVBitmap> bitmap;
  int sws_flags = 4;
  AVDictionary* encoder_opts = nullptr;
  int finished = 0;  // 1: encoder finished, 2: muxer finished
  bool unavailable = false;
  bool stream_copy = false;
  AVCodecParserContext* parser = nullptr;
  AVCodecContext* parser_avctx = nullptr;
  std::string passlog;     // two-pass statistics file
  char* stats_in = nullptr;
  AVPacket* pkt = nullptr;
  bool pass1 = false, pass2 = false;
  double fin = 0;  // end of the last packet written, in seconds
  ~OutputStream();
};

struct AVStreamMap {
  int file_index, stream_index, sync_file_index, sync_stream_index;
};

struct TConversion {
  TAVConverter& c;
  TAVConvertOptions o;  // a copy: the conversion adds lines ("b", "ab", "threads") to it
  std::vector<std::unique_ptr<InputFile>> input_files;
  std::vector<std::unique_ptr<InputStream>> input_streams;
  std::vector<std::unique_ptr<OutputFile>> output_files;
  std::vector<std::unique_ptr<OutputStream>> output_streams;
  std::vector<std::unique_ptr<FilterGraph>> filtergraphs;
  std::vector<AVStreamMap> stream_maps;
  AVDictionary* format_opts = nullptr;
  AVDictionary* codec_opts = nullptr;
  AVDictionary* swr_opts = nullptr;
  AVDictionary* resample_opts = nullptr;
  const AVOutputFormat* file_oformat = nullptr;
  std::vector<uint8_t> subtitle_out;
  int64_t video_buffer_count = 0;
  int64_t audio_size = 0;
  int64_t video_size = 0;
  bool threads_started = false;
  std::string dossierPasses;  // where the two-pass statistics go

  TConversion(TAVConverter& conv, const TAVConvertOptions& options) : c(conv), o(options) {}
  ~TConversion();

  // Part of the opening phase
  void ApplyOptionList(const std::vector<std::string>& lignes);
  void OpenInputFile(int i);
  void AddInputStreams(AVFormatContext* ic, int file);
  void ParseStreamMaps();
  void ApplyFrameSettings();
  void OpenOutputFile(int i);
  OutputStream* NewOutputStream(AVFormatContext* oc, AVMediaType type, int source_index);
  OutputStream* NewVideoStream(AVFormatContext* oc, int source_index);
  OutputStream* NewAudioStream(AVFormatContext* oc, int source_index);
  OutputStream* NewSubtitleStream(AVFormatContext* oc, int source_index);
  void ChooseEncoder(AVFormatContext* oc, OutputStream* ost, const std::string& nom);
  void InitInputThreads();
  void FreeInputThreads();
  int GetInputPacket(InputFile* f, AVPacket** pkt);

  // filter graphs
  void AddComplexFiltergraph(const std::string& description);
  int ConfigureFiltergraphs();
  void InitOutputFilter(OutputFilter* ofilter, AVFormatContext* oc);
  void InitSimpleFiltergraph(InputStream* ist, OutputStream* ost);
  int ConfigureFiltergraph(FilterGraph* fg);
  void InitInputFilter(FilterGraph* fg, AVFilterInOut* in);
  int ConfigureInputFilter(FilterGraph* fg, InputFilter* ifilter, AVFilterInOut* in);
  int ConfigureOutputFilter(FilterGraph* fg, OutputFilter* ofilter, AVFilterInOut* out);
  static bool IstInFiltergraph(FilterGraph* fg, InputStream* ist);
  int SendFilterEof(InputStream* ist);

  // preparation
  int TranscodeInit();
  void InitInputStream(int i);

  // loop
  int Transcode();
  int TranscodeStep();
  bool NeedOutput();
  OutputStream* ChooseOutput();
  int TranscodeFromFilter(FilterGraph* graph, InputStream** best_ist);
  int ProcessInput(int file_index);
  bool ProcessInputPacket(InputStream* ist, const AVPacket* pkt, bool no_eof);
  int Decode(AVCodecContext* avctx, AVFrame* frame, bool* got, const AVPacket* pkt);
  int DecodeAudio(InputStream* ist, const AVPacket* pkt, bool* got);
  int DecodeVideo(InputStream* ist, const AVPacket* pkt, bool* got, bool eof, int64_t* duration_pts);
  int TranscodeSubtitles(InputStream* ist, const AVPacket* pkt, bool* got);
  int ReapFilters(bool flush);
  void DoVideoOut(OutputFile* of, OutputStream* ost, AVFrame* picture, double sync_ipts);
  void DoAudioOut(OutputFile* of, OutputStream* ost, AVFrame* frame);
  void DoSubtitleOut(OutputFile* of, OutputStream* ost, AVSubtitle* sub);
  void DoStreamCopy(InputStream* ist, OutputStream* ost, const AVPacket* pkt);
  void WritePacket(OutputFile* of, AVPacket* pkt, OutputStream* ost);
  void OutputPacket(OutputFile* of, AVPacket* pkt, OutputStream* ost, bool eof);
  void FlushEncoders();
  bool CheckRecordingTime(OutputStream* ost);
  bool CheckOutputConstraints(InputStream* ist, OutputStream* ost);
  void CloseOutputStream(OutputStream* ost);
  void FinishOutputStream(OutputStream* ost);
  void VideoStats(OutputStream* ost, int taille);
  void UpdateReport(bool last);
  int VideoSyncMethod(OutputFile* of, OutputStream* ost) const;
};

// How many times a filtered picture is encoded (nb), of which how many times the previous one is repeated first
// (nb0), by the video timing method; resynchronised: the output time jumps to the picture's.
struct TDecisionSync {
  int64_t nb = 1, nb0 = 0;
  bool recale = false;
};
TDecisionSync DecisionSync(int methode, double delta0, double duration, bool premiere);

[[noreturn]] inline void Echec(const std::string& m) { throw EAVError(m); }
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace conv
