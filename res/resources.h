#pragma once
// The program's resources as the framework asks for them: dialog templates
// (FindDialogTemplate), string-table texts (LoadString) and bitmaps. main/ installs it with
// n640::SetResourceProvider(&ProgramResources()); tests of dialogs may do the same.

#include "framework/framework.h"

const n640::IResourceProvider& ProgramResources();
