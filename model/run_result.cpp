// A run's results recorded into the project (see run_result.h).
#include "model/run_result.h"

#include "model/project.h"

void CProject::RecordPictureOutputs(const std::vector<PictureOutputs>& outputs) {
  for (const PictureOutputs& picture : outputs) {
    picture.item->outputFiles.insert(picture.item->outputFiles.end(), picture.addresses.begin(),
                                     picture.addresses.end());
    picture.item->outputIndex = picture.outputIndex;
  }
}
