#!/usr/bin/env python3
# Takes the PreExec and PostExec commands out of a package's install.xml, in place, so that a
# benchmark's install phase is the installer's own work.
#
#     without_commands.py INSTALL.XML
import re
import sys

path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text = re.sub(r"\s*<(PreExec|PostExec)>.*?</\1>", "", text, flags=re.S)
open(path, "w", encoding="utf-8").write(text)
