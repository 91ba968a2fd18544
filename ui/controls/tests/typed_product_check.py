#!/usr/bin/env python3
"""A product name typed into the product-information grid, judged outside.

  typed_product_check.py <wine> <controls_test.exe> <judge_project_file.py> <file>

Runs the typing test case (it types "Zud Demo" into the grid and saves the
project to <file>, named to it in ZUD_TYPED_PRODUCT_FILE), then has the project-file judge write the file's INFO
block and looks for Product=Zud Demo in its [GLOBAL] section. Needs the
prefix of scripts/test.sh (WINEPREFIX).
"""
import os
import re
import subprocess
import sys


def main():
    wine, exe, judge, path = sys.argv[1:5]
    if os.path.exists(path):
        os.remove(path)
    env = dict(os.environ, ZUD_TYPED_PRODUCT_FILE=path)
    r = subprocess.run([wine, exe, "--gtest_filter=GridEngineTest.TypedProductNameReachesTheProjectText"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    if r.returncode != 0:
        sys.stdout.buffer.write(r.stdout)
        print("the typing case failed")
        return 1
    info = subprocess.run([sys.executable, judge, "--block", "INFO", path],
                          stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
    m = re.search(r"^\[GLOBAL\]\r?\n(.*?)(?=^\[|\Z)", info, re.M | re.S)
    if not m:
        print("no [GLOBAL] section in the INFO block")
        return 1
    values = re.findall(r"^Product=(.*?)\r?$", m.group(1), re.M)
    if values != ["Zud Demo"]:
        print("Product in [GLOBAL]: %r" % values)
        return 1
    print("Product=Zud Demo found in the INFO block")
    return 0


if __name__ == "__main__":
    sys.exit(main())
