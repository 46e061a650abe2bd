// Writing the output beside its target and moving it into place.
#include "driver/output_file.h"

#include "platform/platform.h"

// Opens the output in place or as a new file beside its target; `temporary`, empty or not, carries
// that choice to closeOutputFile, which then just closes the stream or also moves the file into
// place.
bool openOutputFile(const std::string& path, const char* mode, OutputFile* output) {
  const OutputPlace place = outputPlaceOf(path.c_str());
  output->target = place.path;
  output->temporary.clear();
  output->stream = place.replaced ? createFileBeside(place.path.c_str(), mode, &output->temporary)
                                  : openFile(place.path.c_str(), mode);
  return output->stream != nullptr;
}

bool closeOutputFile(OutputFile& output, bool written) {
  if (output.temporary.empty()) {
    written = std::fflush(output.stream) == 0 && written;
    return std::fclose(output.stream) == 0 && written;
  }
  written = flushToDisk(output.stream) && written;
  // The close stands left of && so that it runs after a failed write too.
  written = std::fclose(output.stream) == 0 && written;
  if (written && replaceFile(output.temporary.c_str(), output.target.c_str())) return true;
  removeFile(output.temporary.c_str());
  return false;
}
