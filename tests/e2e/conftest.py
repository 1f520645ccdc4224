"""What every end-to-end test gets from pytest: a desk of its own, and the paths of what it
tests, which CTest hands over in the environment."""

import os
import re

import pytest

from desk import Desk


def _path(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run the end-to-end tests through CTest, or set it by hand")
    return value


@pytest.fixture
def shots():
    return _path("KESTREL_SHOTS")


@pytest.fixture
def settings():
    return _path("KESTREL_SETTINGS")


@pytest.fixture
def demo():
    return _path("KESTREL_DEMO")


@pytest.fixture
def driver():
    return _path("KESTREL_DRIVER")


@pytest.fixture
def photo():
    return _path("KESTREL_PHOTO")


@pytest.fixture
def desk(request, shots):
    name = re.sub(r"[^A-Za-z0-9_.-]+", "_", request.node.name)
    d = Desk(shots, name)
    yield d
    d.close()
