// The binding of the whole engine, reader and writer.
#include "cabinet/CabUt.h"

void BindCabinetEngine() {
  CabEngine.FciCreate = &FciCreate;
  CabEngine.FciAddFile = &FciAddFile;
  CabEngine.FciFlushCabinet = &FciFlushCabinet;
  CabEngine.FciFlushFolder = &FciFlushFolder;
  CabEngine.FciDestroy = &FciDestroy;
  BindCabinetReader();
}
