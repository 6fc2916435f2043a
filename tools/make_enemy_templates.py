#!/usr/bin/env python3
# Writes the brawler templates assets/templates/Enemies/Stickman.json and Zombie.json from the
# brawler rig (Rigs/Brawler.json) and the enemy health bar (HUD/EnemyHealth.json), which they
# hold as copies: a template cannot place another. Run it again after the rig or the bar
# changes; the output is checked in.
import scenekit
from scenekit import copy_objects, load


def brawler(kind, material, scale, speed, health, value, strike):
    rig = load("templates/Rigs/Brawler.json")
    bar = load("templates/HUD/EnemyHealth.json")
    rig_objects = copy_objects(rig, "rig_", "brawler", {"position": [0, 0, 0]})
    for o in rig_objects:
        for c in o.get("components", []):
            if c.get("type") == "MeshRenderer" and c.get("material") == "Enemy":
                c["material"] = material
    model = next(o for o in rig_objects if "parent" in o and o["parent"] == "brawler")
    relay = ({"type": "AnimatorTools", "Owner": {"object": "brawler"}} if kind == "Stickman"
             else {"type": "ZombieAnimator", "Owner": {"object": "brawler"}})
    model["components"].append(relay)

    fields = {
        "type": kind,
        "myAnimator": {"object": model["id"]},
        "myBody": {"object": "brawler"},
        "NMAgent": {"object": "brawler"},
        "hpBar": {"object": "bar_bar"},
        "positionStrike": {"object": "strike"},
        "healthMax": health,
        "Value": value,
        "power": strike,
        "mySpeed": speed,
        "maskFloor": ["Ground"],
        "layerPlayer": ["Player"],
    }
    root = {
        "id": "brawler", "name": kind, "tag": "Enemy", "layer": "Enemy",
        "transform": {"scale": [scale, scale, scale]} if scale != 1 else {},
        "components": [
            fields,
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "CapsuleCollider", "center": [0, 1.0, 0], "radius": 0.45, "height": 2.0},
            {"type": "NavMeshAgent", "speed": speed, "acceleration": 20, "angularSpeed": 540,
             "radius": 0.45, "height": 2.0},
            {"type": "BlobShadow", "radius": 0.6, "opacity": 0.5},
        ],
    }
    if not root["transform"]:
        del root["transform"]
    strike = {"id": "strike", "name": "StrikePoint", "parent": "brawler",
              "transform": {"position": [0, 1.1, 0.5]}}
    objects = [root] + rig_objects + [strike]
    if kind == "Stickman":  # only a Stickman answers the jump pads
        objects.append({"id": "jump", "name": "JumpBox", "layer": "Trigger", "parent": "brawler",
                        "transform": {"position": [0, 0.3, 0.2]},
                        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5, 0.6]},
                                       {"type": "JumpBox", "stickman": {"object": "brawler"}}]})
    objects += copy_objects(bar, "bar_", "brawler")
    return {"kind": "template", "objects": objects}


# A strike takes a third of the hero's health: three hits between heals kill.
scenekit.write("templates/Enemies/Stickman.json", "template", brawler("Stickman", "Enemy", 1.0, 4.5, 10, 25, 1)["objects"])
scenekit.write("templates/Enemies/Zombie.json", "template", brawler("Zombie", "EnemyHeavy", 1.2, 3.2, 30, 45, 1)["objects"])
