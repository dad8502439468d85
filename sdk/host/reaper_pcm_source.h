#pragma once
// A media source of the host (the source of a take). Sources are host objects called
// through their virtual table: the order of the declarations below is part of the
// binary interface the host implements, so it must not change. The library itself
// calls only Duplicate, GetFileName and GetBitsPerSample, and destroys a source only
// through the host's PCM_Source_Destroy.
#include "sdk/host/reaper_types.h"

// Blocks and state contexts the host passes to its sources; the library never builds one.
struct PCM_source_transfer_t;
struct PCM_source_peaktransfer_t;
class ProjectStateContext;

class PCM_source {
 public:
  virtual ~PCM_source() {}

  virtual PCM_source* Duplicate() = 0;
  virtual bool IsAvailable() = 0;
  virtual void SetAvailable(bool avail) {}
  virtual const char* GetType() = 0;
  // Null for sources that are not files.
  virtual const char* GetFileName() { return nullptr; }
  virtual bool SetFileName(const char* newfn) = 0;
  virtual PCM_source* GetSource() { return nullptr; }
  virtual void SetSource(PCM_source* src) {}
  virtual int GetNumChannels() = 0;
  virtual double GetSampleRate() = 0;
  virtual double GetLength() = 0;
  virtual double GetLengthBeats() { return -1.0; }
  // 0 when the source has no fixed sample format.
  virtual int GetBitsPerSample() { return 0; }
  virtual double GetPreferredPosition() { return -1.0; }
  virtual int PropertiesWindow(HWND hwndParent) = 0;
  virtual void GetSamples(PCM_source_transfer_t* block) = 0;
  virtual void GetPeakInfo(PCM_source_peaktransfer_t* block) = 0;
  virtual void SaveState(ProjectStateContext* ctx) = 0;
  virtual int LoadState(const char* firstline, ProjectStateContext* ctx) = 0;
  virtual void Peaks_Clear(bool deleteFile) = 0;
  virtual int PeaksBuild_Begin() = 0;
  virtual int PeaksBuild_Run() = 0;
  virtual void PeaksBuild_Finish() = 0;
  virtual int Extended(int call, void* parm1, void* parm2, void* parm3) { return 0; }
};
