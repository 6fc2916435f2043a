#!/usr/bin/env python3
# Writes the turret, bullet, bouncer, damaging volume, runner and runner-lane templates under
# assets/templates/Enemies/ and the runner's model from the brawler rig (Rigs/Brawler.json) and the
# enemy health bar (HUD/EnemyHealth.json), which they hold as copies: a template cannot place
# another. Run it again after the rig or the bar changes; the output is checked in.
import scenekit
from scenekit import copy_objects, load


def mesh(shape, material, scale, offset=(0, 0, 0)):
    return {"type": "MeshRenderer", "mesh": shape, "material": material, "offsetPosition": list(offset),
            "offsetScale": list(scale)}


def bullet():
    return [
        {"id": "bullet", "name": "Bullet", "layer": "EnemyShot", "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.3},
            {"type": "Bullet", "myBody": {"object": "bullet"}, "Speed": 24, "power": 1, "timer": 2},
            mesh("Sphere", "Bullet", (0.5, 0.5, 0.5))]},
        {"name": "Trail", "parent": "bullet", "transform": {"position": [0, 0, -0.35], "rotation": [90, 0, 0]},
         "components": [mesh("Cone", "Bullet", (0.32, 0.5, 0.32))]},
    ]


def cannon():
    bar = load("templates/HUD/EnemyHealth.json")
    objects = [
        {"id": "cannon", "name": "Cannon", "layer": "Enemy", "components": [
            {"type": "Cannon", "myHead": {"object": "head"}, "hpBar": {"object": "bar_bar"},
             "myAudio": {"object": "cannon"}, "sfxClip": ["explosion"], "healthMax": 30, "Value": 100},
            {"type": "AudioSource"},
            {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.6, 1.5, 1.6]},
            mesh("Cylinder", "StoneDark", (1.6, 1.0, 1.6), (0, 0.5, 0)),
            {"type": "BlobShadow", "radius": 1.1, "opacity": 0.5}]},
        {"id": "ring", "name": "Collar", "parent": "cannon", "transform": {"position": [0, 1.05, 0]},
         "components": [mesh("Cylinder", "Turret", (1.3, 0.15, 1.3))]},
        {"id": "root", "name": "Turn", "parent": "cannon", "transform": {"position": [0, 1.15, 0]}},
        {"id": "head", "name": "Head", "parent": "root", "transform": {"position": [0, 0.45, 0]}, "components": [
            {"type": "CannonHead", "Bullet": {"template": "Enemies/Bullet"}, "Root": {"object": "root"},
             "Spawn": {"object": "muzzle"}, "Neutral": {"object": "neutral"}, "aimspeed": 6, "rotatespeed": 25,
             "timerSet": 1.6},
            mesh("Sphere", "Turret", (1.0, 0.85, 1.0))]},
        {"id": "barrel", "name": "Barrel", "parent": "head", "transform": {"position": [0, 0, 0.75], "rotation": [90, 0, 0]},
         "components": [mesh("Cylinder", "Turret", (0.32, 0.9, 0.32))]},
        {"id": "rim", "name": "Rim", "parent": "head", "transform": {"position": [0, 0, 1.2], "rotation": [90, 0, 0]},
         "components": [mesh("Cylinder", "StoneDark", (0.44, 0.12, 0.44))]},
        {"id": "muzzle", "name": "Muzzle", "parent": "head", "transform": {"position": [0, 0, 1.5]}},
        {"id": "neutral", "name": "Neutral", "parent": "root", "transform": {"position": [0, -0.2, 6]}},
    ]
    objects += copy_objects(bar, "bar_", "cannon", {"position": [0, 2.7, 0], "scale": [0.012, 0.012, 0.012]})
    return objects


def bouncer():
    return [
        {"id": "bouncer", "name": "Bouncer", "layer": "Enemy", "components": [
            {"type": "Bouncer", "Spawn": {"object": "muzzle"}, "Bullet": {"template": "Enemies/Bullet"},
             "target": [{"object": "ready"}, {"object": "charged"}], "timerSet": 1.5},
            {"type": "Animator", "controller": "Bouncer"},
            {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [1.6, 2.0, 1.6]},
            mesh("Cylinder", "StoneDark", (1.4, 0.5, 1.4), (0, 0.25, 0)),
            {"type": "BlobShadow", "radius": 1.0, "opacity": 0.5}]},
        {"id": "ready", "name": "Ready", "parent": "bouncer", "transform": {"position": [0, 1.2, 0]},
         "components": [mesh("Sphere", "Turret", (1.3, 1.3, 1.3))]},
        {"id": "spikes", "name": "Spikes", "parent": "ready", "transform": {"position": [0, 0.55, 0]},
         "components": [mesh("Cone", "Hazard", (0.5, 0.6, 0.5))]},
        {"id": "charged", "name": "Charged", "parent": "bouncer", "active": False, "transform": {"position": [0, 1.2, 0]},
         "components": [mesh("Sphere", "BouncerCharged", (1.1, 1.1, 1.1))]},
        {"id": "snout", "name": "Snout", "parent": "bouncer", "transform": {"position": [0, 1.2, 0.7], "rotation": [90, 0, 0]},
         "components": [mesh("Cylinder", "StoneDark", (0.45, 0.35, 0.45))]},
        {"id": "muzzle", "name": "Muzzle", "parent": "bouncer", "transform": {"position": [0, 1.2, 1.2]}},
    ]


# A damaging volume 3 m square. The Damager throws its victim away from the volume's origin, so
# `reach` puts that origin `reach` m off the volume's -x side: a volume set against a wall, or
# leaning in on a lane's middle, throws whatever meets it across the lane (+x), never straight
# back at its own face, where a hero still heading that way ran into it again and again until it
# was knocked out.
def damager(reach=0):
    objects = [
        {"id": "zone", "name": "DamageZone", "layer": "Trigger", "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [reach, 0.6, 0], "size": [3, 1.2, 3]},
            {"type": "Damager", "power": 1, "push": 8},
            {"type": "Animator", "controller": "HazardPulse"}]},
        {"id": "glow", "name": "Glow", "parent": "zone", "transform": {"position": [reach, 0.03, 0]},
         "components": [mesh("Cube", "Hazard", (3, 0.06, 3))]},
    ]
    for i, (x, z) in enumerate([(-0.8, -0.8), (0.8, -0.8), (0, 0), (-0.8, 0.8), (0.8, 0.8)]):
        objects.append({"name": "Spike", "id": f"spike{i}", "parent": "glow", "transform": {"position": [x, 0.35, z]},
                        "components": [mesh("Cone", "Hazard", (0.45, 0.7, 0.45))]})
    return objects


def runner_model():
    rig = load("templates/Rigs/Brawler.json")
    objects = copy_objects(rig, "", None)
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "Animator":
                c["controller"] = "Runner"
    objects[0]["name"] = "RunnerModel"
    # A headband in the danger colour, so that a runner reads apart from a brawler.
    head = next(o for o in objects if o["name"] == "Head")
    objects.append({"id": "band", "name": "Band", "parent": head["id"], "transform": {"position": [0, 0.14, 0]},
                    "components": [mesh("Cylinder", "Turret", (0.5, 0.08, 0.5))]})
    return objects


def runner():
    return [
        {"id": "runner", "name": "Runner", "tag": "Enemy", "components": [
            {"type": "PathOrk", "myOrk": {"object": "body"}, "myBody": {"object": "runner"}, "speed": 7, "jumpspeed": 14},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]},
        {"id": "body", "name": "Body", "layer": "Enemy", "parent": "runner", "components": [
            {"type": "Ork", "Meshes": [{"template": "Enemies/RunnerModel"}], "meshscale": 1, "healthMax": 10, "Value": 40},
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 1.0, 0], "radius": 0.45, "height": 2.0},
            {"type": "BlobShadow", "radius": 0.55, "opacity": 0.5}]},
    ]


def knot(x, y, z, tin, tout):
    return {"position": [x, y, z], "tangentIn": list(tin), "tangentOut": list(tout)}


def runner_lanes():
    """Two lanes that cross the course (along its x), each linked to the other at its end."""
    width = 28
    return [
        {"id": "lanes", "name": "RunnerLanes", "components": [
            {"type": "LaneSpawner", "Path": [{"object": "pathA"}, {"object": "pathB"}],
             "Peon": [{"template": "Enemies/Runner"}], "selectPeon": 0, "maxPeons": 6, "timerSet": 2.5, "timer": 1}]},
        {"id": "pathA", "name": "LaneA", "parent": "lanes", "transform": {"position": [-width / 2, 0, 0]}, "components": [
            {"type": "BezierPath", "knots": [knot(0, 0, 0, (0, 0, 0), (5, 0, 0)), knot(width / 2, 0, 1.5, (-5, 0, 0), (5, 0, 0)),
                                             knot(width, 0, 0, (-5, 0, 0), (0, 0, 0))]},
            {"type": "PathMisc", "pathLink": [{"object": "pathB"}]}]},
        {"id": "pathB", "name": "LaneB", "parent": "lanes", "transform": {"position": [width / 2, 0, 9], "rotation": [0, 180, 0]},
         "components": [
            {"type": "BezierPath", "knots": [knot(0, 0, 0, (0, 0, 0), (5, 0, 0)), knot(width / 2, 0, 1.5, (-5, 0, 0), (5, 0, 0)),
                                             knot(width, 0, 0, (-5, 0, 0), (0, 0, 0))]},
            {"type": "PathMisc", "pathLink": [{"object": "pathA"}]}]},
    ]


scenekit.write("templates/Enemies/Bullet.json", "template", bullet())
scenekit.write("templates/Enemies/Cannon.json", "template", cannon())
scenekit.write("templates/Enemies/Bouncer.json", "template", bouncer())
scenekit.write("templates/Enemies/DamageZone.json", "template", damager())
scenekit.write("templates/Enemies/DamageZoneAside.json", "template", damager(scenekit.ASIDE))
scenekit.write("templates/Enemies/RunnerModel.json", "template", runner_model())
scenekit.write("templates/Enemies/Runner.json", "template", runner())
scenekit.write("templates/Enemies/RunnerLanes.json", "template", runner_lanes())
