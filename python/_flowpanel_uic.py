# SPDX-License-Identifier: MIT
"""Run at every start of Python by flowpanel.pth in the site folder flowpanel is installed in:
once PyQt6.uic is imported, the folder of flowpanel's uic widget plugin is on its plugin path,
so that a form with the container loads without importing flowpanel first (the plugin imports
it when the form names the container). Imports nothing else, until then or ever."""
import os
import sys

_PLUGINS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flowpanel", "uic")
_PLUGIN_PATH_MODULE = "PyQt6.uic.objcreator"


class _PluginPathFinder:
    """A meta path finder that finds nothing itself: it lets the others find the module that
    holds widgetPluginPath, and extends the path once that module has run."""

    done = False

    @classmethod
    def find_spec(cls, name, path=None, target=None):
        if cls.done or name != _PLUGIN_PATH_MODULE:
            return None
        cls.done = True  # before the search below, which asks this finder again
        from importlib.util import find_spec

        found = find_spec(name)
        if found is None or found.loader is None or not hasattr(found.loader, "exec_module"):
            return found
        run = found.loader.exec_module

        def exec_module(module):
            run(module)
            plugin_path = module.widgetPluginPath
            # PyQt6's own folder has the plugin too where flowpanel is installed beside PyQt6.
            if not any(os.path.isfile(os.path.join(d, "flowpanel.py")) for d in plugin_path):
                plugin_path.append(_PLUGINS)

        found.loader.exec_module = exec_module
        return found


if os.path.isdir(_PLUGINS):
    sys.meta_path.insert(0, _PluginPathFinder)
