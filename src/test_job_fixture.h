// A job on the fault-injecting disk: settings for *.txt in V:\data\ ("alt" to "neu"), the console
// captured, keys from Keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "file_list.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "test_virtual_disk.h"

template <typename Keys>
class TJobFixture : public testing::Test {
 protected:
  void SetUp() override {
    JobSettings = TJobSettings{};
    JobSettings.InFile = u"V:\\data\\*.txt";
    JobSettings.SearchText = u"alt";
    JobSettings.ReplaceText = u"neu";
    FileList = std::make_unique<TTextFile>();
    SetActiveDisk(&disk);
    SetConsoleCapture(&output);
    SetConsoleKeys(&keys);
  }
  void TearDown() override {
    SetActiveDisk(nullptr);
    SetConsoleCapture(nullptr);
    SetConsoleKeys(nullptr);
    FileList.reset();
    JobSettings = TJobSettings{};
  }

  TVirtualDisk disk;
  std::u16string output;
  Keys keys;
};
