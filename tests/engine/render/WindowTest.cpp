/*
 * Checks how Window tells software drawing from a GPU, first by the renderer's name and then by
 * the files in a device folder. Both functions take what they judge as an argument, so the tables
 * give the same results whatever hardware the tests run on. For the second, a temporary folder
 * plays the part of the device folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/render/Window.h"

using engine::Window;

TEST(WindowDrawing, SoftwareRasterizersAreToldFromGpus) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Apple Software Renderer", true},
      // GPUs whose names mention LLVM (their shader compiler) are not llvmpipe.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics (TGL GT2), OpenGL 4.6))", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window::SoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(WindowDrawing, AGpuIsADrmNodeOrNvidiasDevice) {
  struct Case {
    std::vector<const char*> files;
    bool gpu;
  };
  const Case cases[] = {
      {{}, false},           {{"null", "dri/by-path"}, false}, {{"dri/renderD128"}, true},
      {{"dri/card0"}, true}, {{"nvidia0", "nvidiactl"}, true},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so a node made for one cannot make the next look like a GPU.
    TempFolder dev;
    std::string listed;
    for (const char* f : c.files) {
      // A name such as dri/card0 needs its dri folder first; for nvidia0 the parent is the
      // temporary folder itself and nothing is made.
      std::filesystem::create_directories(std::filesystem::path(dev.File(f)).parent_path());
      // These are empty ordinary files, so the answer has to come from their names. The
      // dri/by-path row shows that a dri folder with something in it is not enough.
      TempFolder::Write(dev.File(f), "");
      listed += std::string(f) + " ";
    }
    EXPECT_EQ(Window::HasGpuDevice(dev.path()), c.gpu) << listed;
  }
}
